#!/usr/bin/env bash
# CPU time of the whole machine per capture event over a capture of the torus: ORBIKA alone,
# headless at --speed max with --capture, for a few seconds of wall time, then ended with
# SIGINT; the user + system time of bramblix and every program it reaped (GNU time), over the
# PNG files written. Given several show directories, runs them in turn, `rounds` times, so that
# their figures come from the same minutes of a shared machine.
#   bench/capture/capture_cpu.sh [SECONDS] [SHOW_DIR...]    (5, build/show)
set -euo pipefail
seconds=${1:-5}
shift || true
shows=("${@:-build/show}")
rounds=${ROUNDS:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((round = 1; round <= rounds; ++round)); do
  for show in "${shows[@]}"; do
    dir="$out/capture"
    rm -rf "$dir"
    mkdir "$dir"
    (cd "$show" && /usr/bin/time -f "%U %S" -o "$out/time" \
      timeout -s INT "$seconds" ./bramblix --headless --speed max --quiet --capture "$dir" \
      orbika.exe >/dev/null 2>&1) || true
    events=$(find "$dir" -name '*.png' | wc -l)
    read -r user system < <(tail -n 1 "$out/time")
    awk -v s="$show" -v u="$user" -v k="$system" -v n="$events" 'BEGIN {
      printf "%-28s %7d events  %6.2f s CPU (%5.2f kernel)  %6.3f ms CPU per event\n",
             s, n, u + k, k, 1000 * (u + k) / n }'
  done
done
