#!/usr/bin/env bash
# The client as a program prints warnings and errors only: its first start
# (no settings, no device list, no account yet) leaves the terminal quiet,
# and Qt's logging rules turn a category on, from the environment
# (QT_LOGGING_RULES) and from the user's qtlogging.ini.
# Argument: the client.
set -euo pipefail
client=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ClientRun.bash"
home=$(mktemp -d "${TMPDIR:-/tmp}/cms-quiet.XXXXXX")
client_pid=
trap '[[ -z $client_pid ]] || kill "$client_pid" 2>/dev/null || true; rm -rf "$home"' EXIT
client_home "$home"
fail() { echo "FAIL: $*" >&2; echo "--- what the client printed:" >&2; cat "$1.out" >&2 2>/dev/null || true; exit 1; }

# Only the shell's own category is turned on, to see when the client is up:
# no line of any other category may show.
QT_LOGGING_RULES="cms.shell.info=true" start_client "$home/env.out" "$client"
wait_for_line "$home/env.out" "cms.shell: Started" || fail "$home/env" "no start line with cms.shell.info=true"
stop_client || fail "$home/env" "the client did not quit cleanly on SIGTERM"
others=$(grep '^cms\.' "$home/env.out" | grep -v '^cms\.shell: ' || true)
[[ -z $others ]] || fail "$home/env" "lines below warning printed by default: $others"

# The same through the user's qtlogging.ini, for the device list's category.
mkdir -p "$XDG_CONFIG_HOME/QtProject"
printf '[Rules]\ncms.shell.info=true\ncms.app.devices.info=true\n' > "$XDG_CONFIG_HOME/QtProject/qtlogging.ini"
rm -rf "$XDG_CONFIG_HOME/cms-client"
start_client "$home/ini.out" "$client"
wait_for_line "$home/ini.out" "cms.shell: Started" || fail "$home/ini" "qtlogging.ini did not turn cms.shell on"
stop_client || fail "$home/ini" "the client did not quit cleanly on SIGTERM"
grep -q '^cms\.app\.devices: ' "$home/ini.out" || fail "$home/ini" "qtlogging.ini did not turn cms.app.devices on"
if grep '^cms\.' "$home/ini.out" | grep -v '^cms\.\(shell\|app\.devices\): ' >/dev/null; then
  fail "$home/ini" "a category the rules left off printed"
fi
# A kill as soon as the client says it has started quits it cleanly: the
# signals are taken before the window is made.
rm -rf "$XDG_CONFIG_HOME/cms-client" "$XDG_CONFIG_HOME/QtProject"
QT_LOGGING_RULES="cms.shell.debug=true;cms.shell.info=true" start_client "$home/signal.out" "$client"
wait_for_line "$home/signal.out" "cms.shell: Started" || fail "$home/signal" "no start line"
stop_client || fail "$home/signal" "the client did not quit cleanly on SIGTERM"
taken=$(grep -n '^cms\.shell: SIGINT and SIGTERM quit the client' "$home/signal.out" | head -1 | cut -d: -f1)
started=$(grep -n '^cms\.shell: Started' "$home/signal.out" | head -1 | cut -d: -f1)
[[ -n $taken && $taken -lt $started ]] || fail "$home/signal" "the client said it had started before it took SIGTERM"
echo "quiet by default; the logging rules turn categories on; a kill at the start quits cleanly"
