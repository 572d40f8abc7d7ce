#!/usr/bin/env bash
# Converts the committed screenshots to 8, 4, 1 and 16 bits with Zentak's image
# core and with the peers (ImageMagick, pngquant), whole process against whole
# process, and prints for each depth the best time of a few runs, the speed-up
# and the PSNR of every output against the 24-bit source.
#   bash bench/run_conversion_benchmark.sh [screenshot.png ...]
# BENCH_RUNS sets the number of runs per program (default 7).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${BENCH_RUNS:-7}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTAK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build --target zentak_convert -j "$(nproc)" >/dev/null
tool=$root/build/bench/conversion/zentak_convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the named commands (shell functions) in turn, $runs rounds, and keeps
# each one's best wall-clock time in milliseconds in best[name]. Taking turns
# lets a busy moment of the machine fall on all programs alike, and the order
# turns by one each round, so that each program also runs after each other
# one: how fast a program starts depends on what ran before it (on this kind
# of virtual machine, memory that a program freed a second or two earlier has
# gone back to the host, and touching it again is slow). A run that fails
# stops the benchmark with the command's own message.
declare -A best
race() {
    local names=("$@") name start end ms k
    for name in "${names[@]}"; do best[$name]=""; done
    for ((i = 0; i < runs; i++)); do
        for ((k = 0; k < ${#names[@]}; k++)); do
            name=${names[$(((i + k) % ${#names[@]}))]}
            start=$(date +%s%N)
            if ! "$name" >/dev/null 2>"$work/errors"; then
                echo "failed: $name" >&2
                cat "$work/errors" >&2
                exit 1
            fi
            end=$(date +%s%N)
            ms=$(((end - start) / 1000000))
            if [ -z "${best[$name]}" ] || [ "$ms" -lt "${best[$name]}" ]; then best[$name]=$ms; fi
        done
    done
}

psnr() { /usr/bin/python3 "$root/bench/psnr.py" "$@"; }

# One table row: depth, peer, our ms, peer ms, speed-up target, our PSNR, peer PSNR.
row() {
    local depth=$1 peer=$2 ours=$3 theirs=$4 target=$5 ourPsnr=$6 peerPsnr=$7
    local ratio verdict
    ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.1f", (a > 0 ? b / a : 0) }')
    verdict=$(awk -v r="$ratio" -v t="$target" -v o="$ourPsnr" -v p="$peerPsnr" 'BEGIN {
        if (o == "inf") o = 1e9; if (p == "inf") p = 1e9;
        print ((r + 0 >= t && o + 0 >= p + 0) ? "met" : "MISSED") }')
    # The targets are set for a 3840x2160 screenshot; other sizes are shown for information.
    if [ "$size" != 3840x2160 ]; then verdict="($verdict)"; fi
    printf "%-5s  %-12s  %8s  %8s  %7sx  %6sx  %8s  %9s  %s\n" "$depth" "$peer" "$ours" "$theirs" "$ratio" \
        "$target" "$ourPsnr" "$peerPsnr" "$verdict"
}

shots=("$@")
if [ ${#shots[@]} -eq 0 ]; then
    shots=("$root"/bench/screenshots/desktop-3840x2160.png "$root"/bench/screenshots/desktop-1920x1080.png
        "$root"/bench/screenshots/ui-1920x1080.png)
fi

for shot in "${shots[@]}"; do
    name=$(basename "$shot" .png)
    src=$work/$name.bmp
    convert-im6.q16 "$shot" -alpha off -type TrueColor BMP3:"$src"
    size=$(identify-im6.q16 -format '%wx%h' "$src")
    echo
    echo "== $name ($size, 24-bit source), best of $runs runs taken in turns, whole process, times in ms"
    printf "%-5s  %-12s  %8s  %8s  %8s  %7s  %8s  %9s  %s\n" depth peer ours peer speed-up target "our PSNR" "peer PSNR" result

    ours8() { "$tool" "$src" "$work/ours8.bmp" 8; }
    im8() { convert-im6.q16 "$src" -dither None -colors 256 -compress None BMP3:"$work/im8.bmp"; }
    pq8() { pngquant --nofs --force --output "$work/pq8.png" 256 -- "$shot"; }
    race ours8 im8 pq8
    read -r p_ours8 p_im8 p_pq8 < <(psnr "$src" "$work/ours8.bmp" "$work/im8.bmp" "$work/pq8.png" | paste -sd ' ')
    row 8 ImageMagick "${best[ours8]}" "${best[im8]}" 5 "$p_ours8" "$p_im8"
    row 8 pngquant "${best[ours8]}" "${best[pq8]}" 0 "$p_ours8" "$p_pq8"

    ours4() { "$tool" "$src" "$work/ours4.bmp" 4; }
    im4() { convert-im6.q16 "$src" -dither None -colors 16 -compress None BMP3:"$work/im4.bmp"; }
    race ours4 im4
    read -r p_ours4 p_im4 < <(psnr "$src" "$work/ours4.bmp" "$work/im4.bmp" | paste -sd ' ')
    row 4 ImageMagick "${best[ours4]}" "${best[im4]}" 5 "$p_ours4" "$p_im4"

    ours1() { "$tool" "$src" "$work/ours1.bmp" 1; }
    im1() { convert-im6.q16 "$src" -threshold 50% -type bilevel BMP3:"$work/im1.bmp"; }
    race ours1 im1
    read -r p_ours1 p_im1 < <(psnr "$src" "$work/ours1.bmp" "$work/im1.bmp" | paste -sd ' ')
    row 1 ImageMagick "${best[ours1]}" "${best[im1]}" 5 "$p_ours1" "$p_im1"

    # ImageMagick's BMP3 16-bit files declare masks they do not hold; its BMP
    # (version 4) form with RGB555 is decoded correctly by Pillow.
    ours16() { "$tool" "$src" "$work/ours16.bmp" 16; }
    im16() { convert-im6.q16 "$src" -define bmp:subtype=RGB555 BMP:"$work/im16.bmp"; }
    race ours16 im16
    read -r p_ours16 p_im16 < <(psnr "$src" "$work/ours16.bmp" "$work/im16.bmp" | paste -sd ' ')
    row 16 ImageMagick "${best[ours16]}" "${best[im16]}" 3 "$p_ours16" "$p_im16"
done
echo
echo "speed-up = peer time / our time; pngquant's row is for quality only (no speed target)."
echo "Targets: 8 and 4 bits at least 5x faster, 1 bit 5x, 16 bits 3x, each PSNR at least the peer's;"
echo "they are set for the 3840x2160 screenshot (other sizes: result in brackets, for information)."
