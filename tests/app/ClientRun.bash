# Shared by the scripts that start the real client as a program: a home of
# its own under $1, the offscreen platform, and a wait for a line it prints.
# Source it; it defines client_home, start_client, wait_for_line and
# stop_client.

client_home() {
  local home=$1
  mkdir -p "$home/config" "$home/data" "$home/Documents" "$home/runtime"
  chmod 700 "$home/runtime"
  export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime
  export QT_QPA_PLATFORM=offscreen
}

# start_client <output file> <program> [arguments]: runs it in the background,
# its standard error and output into the file; client_pid names it.
start_client() {
  local out=$1
  shift
  "$@" > "$out" 2>&1 &
  client_pid=$!
}

# wait_for_line <output file> <text>: until the client prints the text (30 s
# at most, or until it ends); fails if it did not.
wait_for_line() {
  local out=$1 text=$2
  for _ in $(seq 1 300); do
    grep -qF -- "$text" "$out" && return 0
    kill -0 "$client_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -qF -- "$text" "$out"
}

# stop_client: asks the client to quit as the desktop does (SIGTERM) and
# gives its exit status.
stop_client() {
  kill -TERM "$client_pid" 2>/dev/null || true
  local status=0
  wait "$client_pid" || status=$?
  client_pid=
  return $status
}
