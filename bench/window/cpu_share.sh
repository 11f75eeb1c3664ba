#!/usr/bin/env bash
# CPU share of the show in a window: the utime + stime of every process of the machine (the
# bramblix host and the programs it runs, read from /proc), over a few seconds, in % of one
# core, while a picture is held (RUNDALE's first picture, the overlay hidden) and while the
# torus turns (spinring). Runs under its own Xvfb unless DISPLAY is set, and then also gives the
# X server's share over the same seconds; set LIBGL_ALWAYS_SOFTWARE=1 to force Mesa's software GL.
#   bench/window/cpu_share.sh [show directory, default build/show] [seconds, default 5]
set -euo pipefail
show_dir=$(realpath "${1:-$(dirname "$0")/../../build/show}")
seconds=${2:-5}
if [[ ! -x "$show_dir/bramblix" ]]; then
  echo "cpu_share.sh: no bramblix in $show_dir; build it first (cmake --build --preset release)" >&2
  exit 2
fi
x_server=""
if [[ -z "${DISPLAY:-}" ]]; then
  display=:$((90 + RANDOM % 400))
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  x_server=$!
  trap 'kill "$x_server" 2>/dev/null || true' EXIT
  export DISPLAY=$display
  sleep 1
fi

hz=$(getconf CLK_TCK)

# The pid and every descendant of it.
tree() {
  local pid=$1 child
  echo "$pid"
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do tree "$child"; done
}

# Clock ticks the tree has used: its live processes, and the children they have reaped.
ticks() {
  local total=0 pid fields
  for pid in $(tree "$1"); do
    fields=$(sed 's/^.*) //' /proc/"$pid"/stat 2>/dev/null) || continue
    read -r -a f <<<"$fields"
    total=$((total + f[11] + f[12] + f[13] + f[14]))  # utime stime cutime cstime
  done
  echo "$total"
}

# Starts bramblix with the arguments, waits `settle` seconds, then measures for `seconds`.
measure() {
  local label=$1 settle=$2
  shift 2
  (cd "$show_dir" && exec ./bramblix "$@" </dev/null >/dev/null 2>&1) &
  local pid=$!
  sleep "$settle"
  local before after x_before=0 x_after=0
  before=$(ticks "$pid")
  [[ -n "$x_server" ]] && x_before=$(ticks "$x_server")
  sleep "$seconds"
  after=$(ticks "$pid")
  [[ -n "$x_server" ]] && x_after=$(ticks "$x_server")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v t=$((after - before)) -v x=$((x_after - x_before)) -v own="$x_server" -v hz="$hz" \
    -v s="$seconds" -v l="$label" 'BEGIN {
      printf "%-22s %6.1f %% of one core", l, 100 * t / hz / s
      if (own != "") printf "   X server %5.1f %%", 100 * x / hz / s
      printf "\n" }'
}

echo "LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-unset}, $seconds s each"
# --from 2: the first part ends at once and RUNDALE holds its first picture until order 4.
measure "picture held" 4 --from 2
measure "torus turning" 2 spinring.exe
