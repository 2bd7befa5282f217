#!/usr/bin/env bash
# The simulator on the web port it is given: it answers the port discovery
# there, and once stopped by hand it starts again on the same port, the one
# the demonstration's device points at. A port it cannot take is told.
# Argument: the simulator.
set -euo pipefail
simulator=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/cms-simport.XXXXXX")
pid=
trap '[[ -z $pid ]] || kill "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$dir"/*.out >&2 2>/dev/null || true; exit 1; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)

discovery() {
  python3 - "$1" <<'PY'
import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
s.sendall(b"GET /server.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
reply = b""
while b"ServerType=" not in reply:
    chunk = s.recv(4096)
    if not chunk:
        break
    reply += chunk
print(reply.decode("latin-1"))
PY
}

# Starts the simulator on $port; with "retry", on another free port while
# the chosen one was taken by another program before the simulator bound it
# (other tests listen and connect meanwhile).
start() {
  for _ in 1 2 3 4 5; do
    "$simulator" --port "$port" > "$dir/$1.out" 2>&1 &
    pid=$!
    for _ in $(seq 1 600); do
      grep -q '^http-port=' "$dir/$1.out" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    grep -q '^http-port=' "$dir/$1.out" && break
    wait "$pid" 2>/dev/null || true
    pid=
    [[ ${2:-} == retry ]] && grep -q "port $port" "$dir/$1.out" || fail "the simulator ended ($1)"
    port=$(free_port)
  done
  grep -q "^http-port=$port " "$dir/$1.out" || fail "not on port $port ($1)"
  discovery "$port" | grep 'ServerType=6' >/dev/null || fail "no discovery answer on port $port ($1)"
}

start first retry
# While a link to it is open, as the client keeps one.
exec 3<>"/dev/tcp/127.0.0.1/$port"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
exec 3>&-
start again

# A second one on the same port says why it cannot start.
status=0
"$simulator" --port "$port" > "$dir/busy.out" 2>&1 || status=$?
[[ $status -ne 0 ]] || fail "a second simulator started on a port in use"
grep -q "port $port" "$dir/busy.out" || fail "the refusal does not name the port"
status=0
"$simulator" --port 70000 > "$dir/range.out" 2>&1 || status=$?
[[ $status -ne 0 ]] || fail "a port above 65535 was taken"
echo "the simulator listens on the port it is given, again after a stop"
