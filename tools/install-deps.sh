#!/usr/bin/env bash
# Installs the Debian packages that one of the Makefile's commands needs, and
# only those that are missing, so a machine that has them all is left alone:
#   install-deps.sh run       building and playing the game
#   install-deps.sh check     building the toolkit-free libraries and their unit tests
#   install-deps.sh web       building the game for browsers
#   install-deps.sh package   building and playing, and making the .deb
#   install-deps.sh test      that, and every test's tools (the default)
#   install-deps.sh bench     everything, the benchmark's tools too
# The packages themselves are listed in packaging/dependencies.txt, which the
# .deb's dependencies are read from as well.
set -euo pipefail

list="$(dirname "$0")/../packaging/dependencies.txt"

case ${1:-test} in
  run) stages=(tools build run) ;;
  check) stages=(tools unit) ;;
  web) stages=(tools web) ;;
  package) stages=(tools build run package) ;;
  test) stages=(tools build run recommend package unit web test) ;;
  bench) stages=(tools build run recommend package unit web test bench) ;;
  *)
    echo "usage: install-deps.sh [run | check | web | package | test | bench]" >&2
    exit 2
    ;;
esac

packages=()
line_number=0
while IFS= read -r line || [[ -n $line ]]; do
  line_number=$((line_number + 1))
  line=${line%%#*}
  read -r stage package extra <<<"$line" || true
  [[ -z ${stage:-} ]] && continue
  case $stage in
    tools | build | run | recommend | package | unit | web | test | bench) ;;
    *)
      echo "install-deps: $list:$line_number: unknown stage '$stage'" >&2
      exit 1
      ;;
  esac
  if [[ -z ${package:-} || -n ${extra:-} ]]; then
    echo "install-deps: $list:$line_number: expected 'STAGE PACKAGE'" >&2
    exit 1
  fi
  for wanted in "${stages[@]}"; do
    [[ $stage == "$wanted" ]] && packages+=("$package")
  done
done <"$list"

# What the installed packages provide counts as installed: a Node.js from
# outside Debian may carry its own npm, and conflict with Debian's.
provided=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
  awk '$1 == "ii" { $1 = ""; print }' | tr ',' '\n' | awk '{ print $1 }' | sort -u | tr '\n' ' ') "
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" || $provided == *" $p "* ]] || missing+=("$p")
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
