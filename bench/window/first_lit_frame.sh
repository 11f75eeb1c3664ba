#!/usr/bin/env bash
# The show's start in a window: ms from `./bramblix` to its window mapped, first drawn and first
# lit (a pixel neither black nor the root's weave), and the resident memory and threads two
# seconds in (first_lit_frame.cpp), under an Xvfb of its own (-retro: the weave shows where
# nothing was drawn). Given several show directories, runs them in turn, `ROUNDS` times, so
# that their figures come from the same minutes of a shared machine.
#   bench/window/first_lit_frame.sh [RUNS] [SHOW_DIR...]    (5, build/show)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tool="$root/build/bench/window/first_lit_frame"
[[ -x $tool ]] || { echo "first_lit_frame.sh: build first: cmake --build --preset release" >&2; exit 2; }
runs=${1:-5}
shift || true
shows=("${@:-$root/build/show}")
display=:$((90 + RANDOM % 400))
Xvfb "$display" -retro -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
x_server=$!
trap 'kill "$x_server" 2>/dev/null || true' EXIT
sleep 1
for ((round = 1; round <= ${ROUNDS:-2}; ++round)); do
  for show in "${shows[@]}"; do
    printf '%-28s ' "$show"
    DISPLAY=$display "$tool" --runs "$runs" --dir "$show" ./bramblix | tail -n 1
  done
done
