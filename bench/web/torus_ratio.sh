#!/usr/bin/env bash
# The browser build's torus frame against the native one, in one run: the two benchmarks take
# turns (native, Node, three times each) and the ratio of the medians is printed. Builds what it
# needs: the release build, and the browser build with Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web/build-site >/dev/null
scripts/web/build-libraries bench
cmake --preset web >/dev/null
cmake --build --preset web -j4 --target torus_frame_bench >/dev/null
native=build/bench/web/torus_frame_bench
web=build/web/bench/torus_frame_bench.js
for f in "$native" "$web"; do
  [ -f "$f" ] || { echo "torus_ratio.sh: $f is missing; build the release and web presets" >&2; exit 1; }
done
one() { # prints the frame's cpu time in ns
  "$@" --benchmark_filter=OrbikaFrame --benchmark_min_time=1 --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"OrbikaFrame"/ {print $4}'
}
n=(); w=()
for _ in 1 2 3; do
  n+=("$(one "$native")")
  w+=("$(one node --no-experimental-fetch "$web")")
done
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }
mn=$(median "${n[@]}"); mw=$(median "${w[@]}")
echo "ORBIKA frame: native ${n[*]} ns, browser build under Node ${w[*]} ns"
awk -v a="$mw" -v b="$mn" 'BEGIN {printf "median ratio browser/native: %.2f\n", a / b}'
