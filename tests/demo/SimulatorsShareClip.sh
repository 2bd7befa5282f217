#!/usr/bin/env bash
# Simulators started together on a machine with no clip yet (the first run,
# or several test programs at once) each make the clip and all of them
# start with it: none finds the clip gone or half written meanwhile.
# Argument: the simulator.
set -euo pipefail
simulator=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/cms-simclip.XXXXXX")
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
count=8
for round in 1 2 3; do
  cache=$dir/cache-$round
  pids=()
  for i in $(seq 1 "$count"); do
    XDG_CACHE_HOME=$cache "$simulator" --port 0 > "$dir/$round-$i.out" 2>&1 &
    pids+=("$!")
  done
  for i in $(seq 1 "$count"); do
    for _ in $(seq 1 600); do
      grep -q '^http-port=' "$dir/$round-$i.out" && break
      kill -0 "${pids[$((i - 1))]}" 2>/dev/null || break
      sleep 0.1
    done
    grep -q '^http-port=' "$dir/$round-$i.out" || { cat "$dir/$round-$i.out" >&2; fail "simulator $i of round $round did not start"; }
  done
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  pids=()
  left=$(find "$cache" -name '*.part*' | wc -l)
  [[ $left -eq 0 ]] || fail "$left partial clips left in round $round"
done
echo "$((count * 3)) simulators started together, each with the clip"
