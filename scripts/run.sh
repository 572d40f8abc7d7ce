#!/usr/bin/env bash
# Installs what is needed, builds Zentak and starts it on the user's display.
# With no display, starts a virtual one with a window manager, runs Zentak
# there and writes a screenshot of it every few seconds to zentak-screen.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTAK_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"

program=build/src/main/zentak
if [ ! -x "$program" ]; then
  echo "The desktop program is not built yet; running the image benchmark instead."
  exec bash bench/run_conversion_benchmark.sh
fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$program" "$@"
fi

displayfile=$(mktemp)
Xvfb -displayfd 9 -nolisten tcp -screen 0 1920x1080x24 9>"$displayfile" &
server=$!
shooter= wm=
trap 'kill $shooter $wm $server 2>/dev/null; rm -f "$displayfile"' EXIT
until [ -s "$displayfile" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$displayfile")"
openbox &
wm=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.1; done

shot="$PWD/zentak-screen.png"
echo "No display: Zentak runs on the virtual display $DISPLAY."
echo "Look at it in $shot (refreshed every 3 s), or attach a viewer to $DISPLAY."
( while sleep 3; do import-im6.q16 -window root "$shot.tmp.png" 2>/dev/null && mv "$shot.tmp.png" "$shot"; done ) &
shooter=$!
"$program" "$@"
