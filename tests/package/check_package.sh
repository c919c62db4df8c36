#!/usr/bin/env bash
# The .deb as a Debian user meets it: made by CPack from a built tree,
# checked by lintian, installed with dpkg, its menu entry and AppStream
# metadata validated where they were installed, the installed game started in
# a real window on a private Xvfb and stopped with SIGTERM, and the package
# purged again. Whatever happens, the machine is left as it was: a package
# this script installed is purged on the way out.
#
# Usage: check_package.sh BUILD_DIR PACKAGE_VERSION VERSION_LINE APP_ID
#   BUILD_DIR        a configured and built tree (CPackConfig.cmake in it)
#   PACKAGE_VERSION  the Debian version the .deb must carry, e.g. 1.00-1
#   VERSION_LINE     what `snoutsum --version` must print, e.g. "Snoutsum 1.00"
#   APP_ID           the AppStream id naming the desktop entry and metainfo
# Run as root: it installs into /usr. CTest runs it (label package).
set -euo pipefail

if [[ $# -ne 4 ]]; then
  echo "usage: check_package.sh BUILD_DIR PACKAGE_VERSION VERSION_LINE APP_ID" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
package_version=$2
version_line=$3
app_id=$4

fail() {
  echo "check_package: FAIL: $*" >&2
  exit 1
}
step() { echo "== $*"; }

if [[ $(id -u) -ne 0 ]]; then
  fail "must run as root: it installs the .deb into /usr with dpkg and purges it again"
fi
for tool in cpack dpkg dpkg-deb lintian desktop-file-validate appstreamcli file gzip man Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh test installs it)"
done
# Whether dpkg has any trace of the package: installed, half-installed or
# its configuration files left.
package_present() {
  local status
  status=$(dpkg-query -W -f='${Status}' snoutsum 2>/dev/null) || return 1
  [[ $status != *" not-installed" ]]
}
# A snoutsum installed by someone else would be overwritten, then purged.
if package_present; then
  fail "a snoutsum package is already on this machine; remove it (dpkg -P snoutsum) before this test"
fi
[[ ! -e /usr/games/snoutsum ]] || fail "/usr/games/snoutsum exists without the package; this test would overwrite it"

work=$(mktemp -d)
installed=no
xvfb_pid=
game_pid=
cleanup() {
  local status=$?
  local pid
  for pid in $game_pid $xvfb_pid; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [[ $installed == yes ]]; then
    echo "check_package: purging the package this test installed"
    dpkg -P snoutsum >"$work/dpkg-purge-on-exit.log" 2>&1 || cat "$work/dpkg-purge-on-exit.log" >&2
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Whether a child process is still running: kill -0 cannot tell, since a
# child that has exited stays a zombie until it is waited for.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ ${stat%% *} != Z ]]
}

# Runs a command again every 0.1 s until it succeeds, for at most $1 seconds:
# the bound only stops a hung wait, nothing is timed.
retry() {
  local tries=$(($1 * 10))
  shift
  until "$@"; do
    ((--tries > 0)) || return 1
    sleep 0.1
  done
}

# --- build --------------------------------------------------------------------
step "building the .deb with CPack"
[[ -f $build/CPackConfig.cmake ]] || fail "$build has no CPackConfig.cmake: configure it first"
# Into a directory of the test's own, so a .deb from `make package` is left alone.
cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/cpack/snoutsum_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single snoutsum_*.deb: ${debs[*]}"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "snoutsum_${package_version}_${arch}.deb" ]] ||
  fail "the .deb is named $(basename "$deb"), not snoutsum_${package_version}_${arch}.deb"

# --- the control fields ---------------------------------------------------------------
step "checking the control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == snoutsum ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$package_version" ]] || fail "Version is '$(field Version)', not $package_version"
[[ $(field Section) == games ]] || fail "Section is '$(field Section)', not games"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
# Depends is one list: the packages declared in dependencies.txt and the
# libraries dpkg-shlibdeps found in the binary.
depends=", $(field Depends),"
for wanted in fonts-ipafont-gothic qt6-qpa-plugins libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  [[ $depends == *", $wanted"[,\ ]* ]] || fail "Depends lacks $wanted: $(field Depends)"
done
[[ ", $(field Recommends)," == *", qt6-wayland"[,\ ]* ]] || fail "Recommends lacks qt6-wayland: $(field Recommends)"

# --- lintian --------------------------------------------------------------------
step "lintian"
# Every tag down to pedantic is shown; errors and warnings fail the test.
lintian --fail-on none --display-info --pedantic --show-overrides "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" ||
  { cat "$work/lintian.err" >&2; fail "lintian did not run"; }
cat "$work/lintian.txt"
if grep -E '^[EW]: ' "$work/lintian.txt" >/dev/null; then
  fail "lintian reports errors or warnings (above)"
fi

# --- the package's files --------------------------------------------------------------
step "checking the files in the package"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
expected=(
  /usr/games/snoutsum
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
  /usr/share/man/man6/snoutsum.6.gz
  /usr/share/doc/snoutsum/copyright
  /usr/share/doc/snoutsum/changelog.Debian.gz
)
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/snoutsum.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
# Nothing of the icon theme but the sizes above, so none is left unchecked.
theme_files=$(grep -c '^/usr/share/icons/.*[^/]$' "$work/contents" || true)
[[ $theme_files -eq ${#sizes[@]} ]] || fail "the package has $theme_files icon files, not ${#sizes[@]}"

# --- install ----------------------------------------------------------------------
step "installing with dpkg"
installed=yes
dpkg -i "$deb" >"$work/dpkg-install.log" 2>&1 ||
  { cat "$work/dpkg-install.log" >&2; fail "dpkg -i failed (are the Depends installed? tools/install-deps.sh test)"; }
dpkg-query -L snoutsum >"$work/installed-files"

step "validating the installed menu entry and metadata"
desktop="/usr/share/applications/$app_id.desktop"
metainfo="/usr/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

# The entry must start what the package installed. Exec is a plain name:
# look it up on the PATH Debian gives every user (/etc/login.defs' ENV_PATH).
desktop_key() { sed -n "s/^$1=//p" "$desktop"; }
exec_line=$(desktop_key Exec)
[[ -n $exec_line ]] || fail "$desktop has no Exec"
user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs)
[[ -n $user_path ]] || user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
command=$(PATH=$user_path command -v "${exec_line%% *}" || true)
[[ $command == /usr/games/snoutsum ]] ||
  fail "Exec=$exec_line finds '$command' on a user's PATH ($user_path), not /usr/games/snoutsum"
icon_name=$(desktop_key Icon)
for size in "${sizes[@]}"; do
  png="/usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png"
  [[ -f $png ]] || fail "Icon=$icon_name has no $png"
  # The same bytes the build made, which icon_files_test reads pixel by pixel.
  cmp -s "$png" "$build/packaging/icons/hicolor/${size}x${size}/apps/snoutsum.png" ||
    fail "$png differs from the build's"
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png is not a $size x $size PNG: $(file -b "$png")"
done
file -b /usr/games/snoutsum | grep -q ', stripped' || fail "the installed binary is not stripped: $(file -b /usr/games/snoutsum)"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l /usr/share/man/man6/snoutsum.6.gz 2>&1 >/dev/null)
[[ -z $man_warnings ]] || fail "the manual page does not format cleanly: $man_warnings"

step "asking the installed game its version"
got=$(/usr/games/snoutsum --version) || fail "snoutsum --version failed"
[[ $got == "$version_line" ]] || fail "snoutsum --version printed '$got', not '$version_line'"
echo "$got"

# --- run --------------------------------------------------------------------
step "starting the installed game on a private Xvfb"
# The server picks a free display and writes its number once it accepts
# connections, so this never meets another test's server.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
retry 30 test -s "$work/display" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -m 700 "$work/runtime"
# Started as a launcher would: the entry's Exec, on a user's PATH.
PATH=$user_path XDG_RUNTIME_DIR=$work/runtime $exec_line >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1 || true)
[[ -n $window ]] || { cat "$work/game.log" >&2; fail "the game showed no window"; }
title=$(xprop -id "$window" _NET_WM_NAME)
[[ $title == *'"Snoutsum'* ]] || fail "the window's title is $title"
# A dock ties the window to the menu entry through WM_CLASS.
wm_class=$(xprop -id "$window" WM_CLASS)
startup_class=$(desktop_key StartupWMClass)
[[ $wm_class == *", \"$startup_class\""* ]] ||
  fail "the window's $wm_class does not match StartupWMClass=$startup_class"

# Played a little, with real key events to the focused window: the start
# key, moves and swaps, a pause for the game to take them. It must still be
# running afterwards.
xdotool windowfocus --sync "$window"
xdotool key space
sleep 1
xdotool key Right Down z Left z
sleep 2
running "$game_pid" || { cat "$work/game.log" >&2; fail "the game stopped by itself"; }

step "stopping it with SIGTERM"
kill -TERM "$game_pid"
stopped() { ! running "$game_pid"; }
retry 30 stopped || fail "the game did not exit on SIGTERM"
status=0
wait "$game_pid" || status=$?
game_pid=
# SIGTERM ends the game as closing its window does (snoutsum(6)): status 0.
[[ $status -eq 0 ]] || { cat "$work/game.log" >&2; fail "the game exited with status $status on SIGTERM, not 0"; }
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=

# --- remove -------------------------------------------------------------------
step "purging the package"
dpkg -P snoutsum >"$work/dpkg-purge.log" 2>&1 || { cat "$work/dpkg-purge.log" >&2; fail "dpkg -P failed"; }
installed=no
! package_present || fail "dpkg still has snoutsum after purging it"
while IFS= read -r path; do
  # Directories such as /usr/share are shared with other packages and stay.
  [[ -d $path ]] && continue
  [[ ! -e $path ]] || fail "$path is still there after purging"
done <"$work/installed-files"

echo "check_package: the .deb builds, passes lintian, installs, runs and purges cleanly"
