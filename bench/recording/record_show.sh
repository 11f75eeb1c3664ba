#!/usr/bin/env bash
# Records the default show itself (`bramblix --record`) to each format and says the recording's
# length, frames and size, the wall time, and how much faster than the show plays that went.
# Run after a release build:
#   bench/recording/record_show.sh [FORMATS...]
# e.g. `taskset -c 0 bench/recording/record_show.sh mkv` for one core.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
show="$root/build/show"
[ -x "$show/bramblix" ] || { echo "record_show: build first: cmake --build --preset release" >&2; exit 1; }
formats=("${@:-mkv mp4}")
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for format in ${formats[*]}; do
  start=$(date +%s.%N)
  # The closing line: "bramblix: recorded FILE: M:SS.hh, N frames, X MB".
  closing=$(cd "$show" && ./bramblix --record "$out/show.$format" </dev/null 2>&1 | tail -n 1)
  end=$(date +%s.%N)
  echo "$closing"
  length=$(sed -E 's/.*: ([0-9]+):([0-9.]+), .*/\1 \2/' <<<"$closing")
  awk -v f="$format" -v a="$start" -v b="$end" -v l="$length" \
    'BEGIN { split(l, m, " "); s = m[1] * 60 + m[2];
             printf "%s: %.1f s of show in %.1f s of wall time, %.1f times faster than it plays\n",
                    f, s, b - a, s / (b - a) }'
done
