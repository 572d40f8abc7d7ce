#!/usr/bin/env bash
# Regenerates the benchmark's screenshots: real X programs on a virtual
# display (Xvfb at 24 bits with openbox), a smooth wallpaper and a photo-like
# picture shown by ImageMagick, captured from the root window.
# Writes bench/screenshots/desktop-3840x2160.png and desktop-1920x1080.png,
# and ui-1920x1080.png: the same programs on a plain background, without the
# photo, as screen contents mostly are.
set -euo pipefail
cd "$(dirname "$0")"
out="$PWD/screenshots"
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

shoot() {
    local width=$1 height=$2 name=$3 style=$4
    local displayfile="$work/display-$name"
    Xvfb -displayfd 9 -nolisten tcp -screen 0 "${width}x${height}x24" 9>"$displayfile" &
    local server=$!
    pids+=("$server")
    until [ -s "$displayfile" ]; do sleep 0.1; done
    export DISPLAY=":$(cat "$displayfile")"
    openbox &
    pids+=("$!")
    until xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; do sleep 0.1; done

    # A wallpaper with smooth colour, as most desktops have (the seed keeps
    # the fractal the same from run to run), or a plain one.
    if [ "$style" = photo ]; then
        convert-im6.q16 -size "${width}x${height}" gradient:'#1d3b6e-#c98a4b' \
            \( -size "${width}x${height}" -seed 7 plasma:fractal -blur 0x6 \) \
            -compose overlay -composite "$work/wallpaper.png"
    else
        convert-im6.q16 -size "${width}x${height}" xc:'#3a6ea5' "$work/wallpaper.png"
    fi
    # ImageMagick sets the root background and then exits with status 1.
    display-im6.q16 -window root "$work/wallpaper.png" || true
    convert-im6.q16 -size 900x600 -seed 3 plasma:fractal -blur 0x2 -modulate 115,150 \
        \( -size 900x600 radial-gradient:white-gray40 \) -compose multiply -composite "$work/photo.png"

    local scale=$((width / 1920))
    start() { "$@" & pids+=("$!"); }
    start xterm -geometry 120x45+40+40 -fa Monospace -fs $((9 * scale)) -bg white -fg black \
        -e bash -c 'ls -l --color=always /usr/bin | head -300; man -P cat bash 2>/dev/null | head -80; sleep 600'
    start xterm -geometry 100x30+$((1000 * scale))+$((60 * scale)) -fa Monospace -fs $((8 * scale)) \
        -bg '#202020' -fg '#d0d0d0' -e bash -c 'ls -l --color=always /etc; sleep 600'
    start xcalc -geometry $((240 * scale))x$((320 * scale))+$((1550 * scale))+$((600 * scale))
    start xclock -geometry $((200 * scale))x$((200 * scale))+$((1650 * scale))+$((60 * scale))
    start xeyes -geometry $((200 * scale))x$((120 * scale))+$((1650 * scale))+$((300 * scale))
    start xlogo -geometry $((160 * scale))x$((160 * scale))+$((1350 * scale))+$((840 * scale))
    start xfontsel -geometry +$((60 * scale))+$((820 * scale))
    start xman -notopbox -geometry $((500 * scale))x$((300 * scale))+$((800 * scale))+$((700 * scale))
    if [ "$style" = photo ]; then
        start display-im6.q16 -geometry +$((620 * scale))+$((350 * scale)) "$work/photo.png"
    fi
    sleep 4
    import-im6.q16 -window root "$work/shot.png"
    convert-im6.q16 "$work/shot.png" -strip -define png:compression-level=9 "$out/$name.png"
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    pids=()
    sleep 0.5
}

shoot 3840 2160 desktop-3840x2160 photo
shoot 1920 1080 desktop-1920x1080 photo
shoot 1920 1080 ui-1920x1080 plain
ls -l "$out"
