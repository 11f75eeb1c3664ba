#!/usr/bin/env bash
# A .webm recording of the show on all cores against FFmpeg's command line with the same settings
# (VP9 at crf 24, realtime, cpu-used 8, row-mt, 2 tile columns, 1600 x 1200 yuv420p BT.709 by
# nearest neighbour; Opus at 128 kbit/s, 48 kHz), fed the same frames from a lossless .mkv of the
# show; and against itself on one core. Wall time and CPU seconds (user + system, GNU time) of
# each, in turns, `ROUNDS` times; then the ratios of their medians: bramblix's wall time over
# FFmpeg's (the goal: at most 1), and its CPU seconds on all cores over those on one (at most 1.1).
#   bench/recording/webm_vs_ffmpeg.sh [SECONDS] [SHOW_DIR]      (60, build/show)
set -euo pipefail
seconds=${1:-60}
show=$(realpath "${2:-$(dirname "$0")/../../build/show}")
rounds=${ROUNDS:-3}
core=${CORE:-$(($(nproc) - 1))}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
command -v ffmpeg >/dev/null || { echo "webm_vs_ffmpeg.sh: needs ffmpeg (apt-get install ffmpeg)" >&2; exit 2; }

# "wall cpu" of a command, from GNU time.
timed() {
  /usr/bin/time -f "%e %U %S" -o "$out/time" "$@" >/dev/null 2>&1
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$out/time"
}

(cd "$show" && ./bramblix --quiet --record "$out/show.mkv" --record-seconds "$seconds" >/dev/null)
for ((round = 1; round <= rounds; ++round)); do
  read -r wall cpu < <(cd "$show" && timed ./bramblix --quiet --record "$out/all.webm" \
    --record-seconds "$seconds")
  echo "bramblix all cores  $wall s  $cpu CPU-s" | tee -a "$out/all"
  read -r wall cpu < <(cd "$show" && timed taskset -c "$core" ./bramblix --quiet \
    --record "$out/one.webm" --record-seconds "$seconds")
  echo "bramblix one core   $wall s  $cpu CPU-s" | tee -a "$out/one"
  read -r wall cpu < <(timed ffmpeg -hide_banner -nostdin -y -i "$out/show.mkv" \
    -vf "scale=1600:1200:flags=neighbor:out_color_matrix=bt709:out_range=tv,format=yuv420p" \
    -c:v libvpx-vp9 -b:v 0 -crf 24 -deadline realtime -cpu-used 8 -row-mt 1 -tile-columns 2 \
    -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv \
    -c:a libopus -b:a 128k -ar 48000 "$out/ffmpeg.webm")
  echo "ffmpeg all cores    $wall s  $cpu CPU-s" | tee -a "$out/ffmpeg"
done
median() { sort -g -k"$2" "$1" | awk -v k="$2" '{ v[NR] = $k } END { print v[int((NR + 1) / 2)] }'; }
awk -v bw="$(median "$out/all" 4)" -v bc="$(median "$out/all" 6)" -v oc="$(median "$out/one" 6)" \
  -v fw="$(median "$out/ffmpeg" 4)" 'BEGIN {
    printf "medians: wall time bramblix / ffmpeg = %.2f   CPU all cores / one core = %.2f\n",
           bw / fw, bc / oc }'
