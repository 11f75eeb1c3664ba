#!/usr/bin/env bash
# CPU share of the whole machine (the player and every program under it) while RUNDALE holds its
# first picture, headless or in a window, or while the torus is paused in a window (Space pressed
# with xdotool two seconds into `--from 11`), over a stretch of wall time: utime + stime of each
# process from /proc/PID/stat (sampled at the kernel's clock ticks, so coarse for threads that
# wake on timers), and the exact run time of each thread from /proc/PID/task/TID/schedstat.
# In a window it runs under its own Xvfb unless DISPLAY is set; SDL picks the sound driver unless
# SDL_AUDIODRIVER says which (dummy: a sound device on any machine). Each thread's share and
# wake-ups come first, busiest first, then their sum.
#
#   bench/pc/held_picture_cpu.sh [SHOW_DIR] [SECONDS] [headless|window|paused]
#                                                              (build/show, 10, headless)
set -euo pipefail
show=${1:-build/show}
seconds=${2:-10}
where=${3:-headless}
# The show without the sibling parts, so that RUNDALE's first picture is what runs.
bare=$(mktemp -d)
for f in "$(realpath "$show")"/*; do
  case "${f##*/}" in
    astrell.exe | nimbro.exe | quellan.exe | caldur.exe | BRAMBLIX.VTO) ;;
    *) ln -s "$f" "$bare/" ;;
  esac
done
cd "$bare"
x_server=""
if [[ $where == window || $where == paused ]]; then
  if [[ -z "${DISPLAY:-}" ]]; then
    export DISPLAY=:$((90 + RANDOM % 400))
    Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    x_server=$!
    sleep 1
  fi
  if [[ $where == paused ]]; then
    ./bramblix --from 11 >/dev/null 2>&1 &
  else
    ./bramblix >/dev/null 2>&1 &
  fi
else
  ./bramblix --headless >/dev/null 2>&1 &
fi
host=$!
trap 'kill $host 2>/dev/null || true; [[ -z $x_server ]] || kill $x_server; rm -rf "$bare"' EXIT

# Clock ticks used so far by the host and all its descendants (threads included), and their run
# time in ns.
ticks() {
  local total=0 run=0 pids=("$host") i=0
  while ((i < ${#pids[@]})); do
    local p=${pids[i]}
    ((i += 1))
    [[ -r /proc/$p/stat ]] || continue
    local stat
    stat=$(</proc/$p/stat) || continue
    stat=${stat##*) }
    read -r -a f <<<"$stat"
    total=$((total + f[11] + f[12]))
    for t in /proc/$p/task/*; do
      local ran slices comm
      read -r ran _ slices <"$t/schedstat" 2>/dev/null || continue
      comm=$(<"$t/comm") 2>/dev/null || continue
      run=$((run + ran))
      echo "${t##*/} $comm $ran $slices" >>"$threads"
    done
    for c in $(cat /proc/$p/task/*/children 2>/dev/null); do pids+=("$c"); done
  done
  echo "$total $run"
}

sleep 2  # the start-up and the picture's first frames
if [[ $where == paused ]]; then
  xdotool key --window "$(xdotool search --pid "$host" | head -n 1)" space
  sleep 1
fi
threads=$bare/threads.0
read -r t0 r0 < <(ticks)
start=$(date +%s%N)
sleep "$seconds"
threads=$bare/threads.1
read -r t1 r1 < <(ticks)
end=$(date +%s%N)
# Each thread's run time and wake-ups (times it was put on a CPU) per second, busiest first.
join <(sort "$bare/threads.0") <(sort "$bare/threads.1") |
  awk -v s="$seconds" '{ printf "  thread %-8s %-16s %7.3f ms/s %6.1f wakes/s\n", $1, $2, ($6 - $3) / 1e6 / s, ($7 - $4) / s }' |
  sort -k4 -g -r | tee "$bare/lines"
awk '{ w += $6 } END { printf "  all threads %40.1f wakes/s\n", w }' "$bare/lines"
hz=$(getconf CLK_TCK)
awk -v where="$where" -v t=$((t1 - t0)) -v r=$((r1 - r0)) -v hz="$hz" -v ns=$((end - start)) 'BEGIN {
  printf "whole machine, %s: %.2f %% of one core (utime+stime), %.2f %% (schedstat)\n", where,
         100 * t / hz / (ns / 1e9), 100 * r / ns }'
