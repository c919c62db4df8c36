#!/usr/bin/env bash
# Installs the Debian packages that building and running the game need
# (`install-deps.sh run`) or that every test needs as well (`install-deps.sh
# test`, the default), and only those that are missing, so a machine that has
# them all is left alone.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  fonts-ipafont-gothic
  # the build configures the tests too
  libgtest-dev libx11-dev
)
case ${1:-test} in
  run) ;;
  test)
    packages+=(
      # real windows: a private X server, a window manager, keys and screenshots
      xvfb xauth xdotool imagemagick openbox
      # the Windows program: cross-compiled, tested under Wine, resources read back
      g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine64 wine python3-pefile
    )
    ;;
  *)
    echo "usage: install-deps.sh [run | test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and not root; install them or run as root" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
