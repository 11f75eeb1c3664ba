#!/usr/bin/env bash
# Records as many drawn frames as the default show has (3 min 27 s) with its song, to each
# format, and says how much faster than the show plays that went. Run after a release build:
#   bench/recording/record_show_length.sh [SECONDS] [FORMATS...]
# e.g. `taskset -c 0 bench/recording/record_show_length.sh 207 mkv` for one core.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
demo="$root/build/tools/record_demo/bramblix-record-demo"
song="$root/build/show/ASTRELLC.MOD"
seconds="${1:-207}"
shift || true
formats=("${@:-mkv mp4 webm}")
[ -x "$demo" ] || { echo "record_show_length: build first: cmake --build --preset release" >&2; exit 1; }
song_option=()
[ -f "$song" ] && song_option=(--song "$song")
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for format in ${formats[*]}; do
  start=$(date +%s.%N)
  "$demo" "$out/show.$format" --seconds "$seconds" "${song_option[@]}"
  end=$(date +%s.%N)
  awk -v f="$format" -v s="$seconds" -v a="$start" -v b="$end" \
    'BEGIN { printf "%s: %.1f times faster than it plays\n", f, s / (b - a) }'
done
