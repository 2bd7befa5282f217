#!/usr/bin/env bash
# The demonstration's closing words against what happens. The simulator the
# run started stops when the client exits; one started again by hand with
# the printed command keeps running after the client exits, and the words
# say which is which. The run's install and build steps are left out and
# its client waits until the test lets it exit.
# Arguments: the source folder, the simulator.
set -euo pipefail
src=$1
simulator=$(readlink -f "$2")
dir=$(mktemp -d "${TMPDIR:-/tmp}/cms-demorun.XXXXXX")
pids=()
# The stub client ends once the folder is gone, and the run with it.
cleanup() {
  rm -rf "$dir"
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$dir"/*.out >&2 2>/dev/null || true; exit 1; }
# Waits up to 60 s for a condition (a command).
wait_for() {
  for _ in $(seq 1 600); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
alive() { kill -0 "$1" 2>/dev/null; }
# The run's client started, or the run ended without it.
started() { [[ -e $dir/client.started ]] || ! alive "$run_pid"; }
gone() { ! kill -0 "$1" 2>/dev/null; }

top=$dir/top build=$dir/build
mkdir -p "$top/scripts" "$build/src/app" "$build/tools" "$dir/home"
cp "$src/scripts/run" "$src/scripts/demo-prefs" "$top/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$top/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' > "$top/scripts/build"
ln -s "$simulator" "$build/tools/cms-simulator"
cat > "$build/src/app/cms-client" <<EOF
#!/bin/sh
touch "$dir/client.started"
while [ ! -e "$dir/client.quit" ] && [ -d "$dir" ]; do sleep 0.1; done
rm -f "$dir/client.started" "$dir/client.quit"
EOF
chmod +x "$top/scripts/"* "$build/src/app/cms-client"

# One run of the demonstration up to its client: the words it printed in
# $dir/$1.out, the pid of the run in $run_pid.
start_run() {
  XDG_CONFIG_HOME=$dir/home/.config CMS_BUILD_DIR=$build CMS_SIMULATOR_PORT=0 \
    "$top/scripts/run" > "$dir/$1.out" 2>&1 &
  run_pid=$!
  pids+=("$run_pid")
  wait_for started && [[ -e $dir/client.started ]] || fail "the client of run $1 did not start"
  words=$(tr -s ' \n' '  ' < "$dir/$1.out")
  sim_pid=$(sed -n 's/.*started \(.*\) (pid \([0-9]*\)) on 127.0.0.1.*/\2/p' "$dir/$1.out")
  restart=$(grep -A1 '^Stopped by hand' "$dir/$1.out" | tail -n 1 | sed 's/^ *//')
  [[ -n $sim_pid && -n $restart ]] || fail "no simulator pid or restart command in the words of run $1"
  pids+=("$sim_pid")
}
end_run() {
  touch "$dir/client.quit"
  wait "$run_pid" || fail "the run ended with status $?"
}

# The words name the simulator that stops with the client by its pid, and
# tell that one started by hand is not stopped with it.
start_run first
[[ $words == *"(pid $sim_pid) stops when the client exits"* ]] ||
  fail "the words do not say which simulator stops with the client"
[[ $words == *"started that way keeps running after the client exits"* ]] ||
  fail "the words do not say that a simulator started by hand keeps running"
alive "$sim_pid" || fail "the run's simulator is not running"
end_run
wait_for gone "$sim_pid" || fail "the run's simulator still runs after the client exited"

# Stopped by hand and started again with the printed command: it keeps
# running after the client exits, as the words say.
start_run second
kill "$sim_pid"
wait_for gone "$sim_pid" || fail "the run's simulator did not stop"
read -r -a command <<< "$restart"
"${command[@]}" > "$dir/by-hand.out" 2>&1 &
hand_pid=$!
pids+=("$hand_pid")
wait_for grep -q '^http-port=' "$dir/by-hand.out" || fail "the printed command started no simulator"
end_run
sleep 0.5
alive "$hand_pid" || fail "the simulator started by hand stopped with the client"
echo "the closing words say which simulator stops with the client, as it happens"
