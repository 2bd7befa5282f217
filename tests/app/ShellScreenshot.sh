#!/usr/bin/env bash
# The window after login, under Xvfb: a simulated recorder on loopback, a
# device list pointing at it and an account in the older form (clear values,
# remember and automatic login on). The client logs in by itself, shows the
# live page with the device panel, saves a picture of its window and quits
# (the screenshot client: the client with the picture taken on top).
# Afterwards the account file must hold the password's hash and no password.
# Arguments: xvfb-run, the client, the simulator, the picture's file name.
set -euo pipefail
xvfb_run=$1 client=$2 simulator=$3 shot=$4
if [[ ! -x $xvfb_run ]]; then
  if [[ ${CI:-} == true ]]; then echo "xvfb-run is missing" >&2; exit 1; fi
  echo "xvfb-run is not installed"
  exit 0
fi
home=$(mktemp -d "${TMPDIR:-/tmp}/cms-shot.XXXXXX")
sim_pid=
cleanup() {
  if [[ -n $sim_pid ]]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT
prefs=$home/config/cms-client
mkdir -p "$prefs"

"$simulator" > "$home/sim.out" 2>&1 &
sim_pid=$!
port=
for _ in $(seq 1 300); do
  port=$(sed -n 's/^http-port=\([0-9]*\).*/\1/p' "$home/sim.out")
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || { echo "the simulator did not start" >&2; cat "$home/sim.out" >&2; exit 1; }

strings() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><array>'
  for s in "$@"; do printf '<string>%s</string>' "$s"; done
  printf '</array></plist>\n'
}
cat > "$prefs/DeviceList.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><array><string>Simulated recorder</string><string>127.0.0.1</string>
<string>$port</string><string>admin</string><string></string><string>1001001001001001</string></array></array></plist>
PLIST
tile() { printf '<array><string>1001001001001001</string><integer>%d</integer><string>Simulated recorder</string><string>00-00-00-00-00-00</string><integer>6</integer></array>' "$1"; }
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><array><string>0</string><array><string>4</string><array>'
  for ch in 0 1 2 3; do tile "$ch"; done
  printf '</array></array></array></plist>\n'
} > "$prefs/PlayOrderList.plist"
strings 1 operator old-secret operator old-secret 1 1 1 > "$prefs/Account.plist"

rm -f "$shot"
# No session bus: the credential store keeps the password in memory for the run.
# The shell's info lines tell the login (they are off by default).
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home \
  DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="cms.shell.info=true" \
  timeout 50 "$xvfb_run" -a -s "-screen 0 1280x800x24" "$client" "$(basename "$shot")" 2>&1 | tee "$home/client.out"
grep -q 'Local login accepted' "$home/client.out" || { echo "the client did not log in" >&2; exit 1; }
[[ -f $(basename "$shot") ]] || { echo "no screenshot was written" >&2; exit 1; }
size=$(stat -c %s "$(basename "$shot")")
# Video in four tiles beside the device panel compresses to far more than empty tiles.
(( size > 40000 )) || { echo "the screenshot is nearly empty ($size bytes)" >&2; exit 1; }
grep -q 'argon2id' "$prefs/Account.plist" || { echo "the account password was not hashed" >&2; exit 1; }
if grep -q 'old-secret' "$prefs/Account.plist"; then echo "the account file still holds the password" >&2; exit 1; fi
echo "screenshot $shot: $size bytes"
