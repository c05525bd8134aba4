#!/usr/bin/env bash
# Renders the artwork sources of this folder into app/assets/images/ and the program's icon into
# host/win32/zelk.ico and host/resources/zelk.png. Run it again after changing an .svg file.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=$(mktemp -d /tmp/zelk-art.XXXXXX)
trap 'rm -rf "$work"' EXIT

g++ -std=c++20 -O1 -fPIC "$here/render_art.cpp" -o "$work/render_art" \
  $(pkg-config --cflags --libs Qt6Svg Qt6Gui Qt6Core)
run() { QT_QPA_PLATFORM=offscreen "$work/render_art" "$@"; }

images="$root/app/assets/images"
mkdir -p "$images" "$root/host/resources"
run picture "$here/rougeetbleu.svg" "$images/rougeetbleu.png" 440 520
run picture "$here/logo.svg" "$images/logo.png" 512 512
# The club logo that the demo backend serves (tools/club-sim/seed/make_demo_seed.py embeds it).
run picture "$here/logo.svg" "$root/tools/club-sim/seed/club-logo.png" 192 192
run picture "$here/fond.svg" "$images/fond.jpeg" 1600 900
run picture "$here/fond-coach.svg" "$images/fond-coach.png" 1280 800
mkdir -p "$images/sponsors/principaux"
run picture "$here/logo_velnor.svg" "$images/sponsors/principaux/logo_velnor.jpg" 512 512
run icon "$here/icon.svg" "$root/host/win32/zelk.ico"
run picture "$here/icon.svg" "$root/host/resources/zelk.png" 256 256
echo "artwork rendered"
