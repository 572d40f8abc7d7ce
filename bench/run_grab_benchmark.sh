#!/usr/bin/env bash
# Times a full-screen capture into the packed DIB at 1920x1080 and 3840x2160
# on a private Xvfb (depth 24): Zentak's grab plus LoadFromBitmap beside the
# floor (a bare XShmGetImage into a kept segment plus the bottom-up row copy),
# both inside one process, and beside the peers' whole processes: scrot,
# ImageMagick's import and xwd, each writing its file of the whole screen.
# Prints the medians, zentak/floor (target: at most 1.5) and peer/zentak.
#   bash bench/run_grab_benchmark.sh
# BENCH_RUNS sets the runs of each peer (default 5), BENCH_GRABS the grabs of
# each variant inside the tool (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${BENCH_RUNS:-5}
grabs=${BENCH_GRABS:-30}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zentak_grab_bench -j "$(nproc)" >/dev/null
tool=$root/build/bench/grab/zentak_grab_bench

work=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Median wall-clock milliseconds of $runs runs of the command.
median_ms() {
    local times=() start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "%.1f", $1 / 1000 }'
}

for size in 1920x1080 3840x2160; do
    # Xvfb writes the display number it took to the descriptor of -displayfd.
    rm -f "$work/display"
    Xvfb -displayfd 9 -nolisten tcp -screen 0 "${size}x24" 9>"$work/display" 2>/dev/null &
    server=$!
    for _ in $(seq 500); do [ -s "$work/display" ] && break; sleep 0.01; done
    export DISPLAY=":$(cat "$work/display")"

    echo "== $size"
    result=$("$tool" --paint --iterations "$grabs")
    echo "$result" | tail -n +2
    floor=$(echo "$result" | head -1 | sed 's/.*floor_ms=\([0-9.]*\).*/\1/')
    zentak=$(echo "$result" | head -1 | sed 's/.*zentak_ms=\([0-9.]*\).*/\1/')
    awk -v z="$zentak" -v f="$floor" 'BEGIN { printf "  zentak / floor: %.2fx (target 1.5x)\n", z / f }'

    scrot_ms=$(median_ms scrot -o "$work/scrot.png")
    import_ms=$(median_ms import-im6.q16 -window root "$work/import.bmp")
    xwd_ms=$(median_ms xwd -root -silent -out "$work/root.xwd")
    for peer in "scrot:$scrot_ms" "import -window root x.bmp:$import_ms" "xwd -root:$xwd_ms"; do
        awk -v name="${peer%:*}" -v t="${peer##*:}" -v z="$zentak" \
            'BEGIN { printf "  %-26s %8.1f ms whole process, %6.1fx zentak\n", name, t, t / z }'
    done

    kill "$server"
    wait "$server" 2>/dev/null || true
    server=""
done
