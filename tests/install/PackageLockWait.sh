#!/usr/bin/env bash
# scripts/install-deps (which scripts/run and scripts/test start with) while
# another install or update holds a lock of the package manager: it waits,
# says which lock it waits for, and goes on once the lock is free; a lock
# held past its limit ends it with words that name the lock. apt-get is the
# real one, pointed by APT_CONFIG at a stand-in package state in a
# temporary folder (one installed package, no sources), so the machine's
# own locks are never taken; a stand-in dpkg-query reports that package
# missing.
# Arguments: the source folder.
set -euo pipefail
src=$1
command -v apt-get > /dev/null || { echo "no apt-get here: nothing to check"; exit 0; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/cms-packagelock.XXXXXX")
holder_pid='' run_pid=''
cleanup() {
  for p in $holder_pid $run_pid; do kill "$p" 2> /dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$dir/run.out" >&2 2> /dev/null || true; exit 1; }

state=$dir/state
mkdir -p "$state/dpkg/updates" "$state/lib/lists/partial" "$state/cache/archives/partial" \
  "$state/etc/apt.conf.d" "$state/etc/preferences.d" "$state/etc/sources.list.d" "$state/log" "$dir/bin"
touch "$state/etc/sources.list"
cat > "$state/dpkg/status" << 'EOF'
Package: cmake
Status: install ok installed
Priority: optional
Section: devel
Installed-Size: 1
Maintainer: Nobody <nobody@example.invalid>
Architecture: all
Version: 3.25.1-1
Description: stand-in

EOF
cat > "$dir/apt.conf" << EOF
Dir::State "$state/lib";
Dir::State::status "$state/dpkg/status";
Dir::Cache "$state/cache";
Dir::Etc "$state/etc";
Dir::Log "$state/log";
EOF
frontend_lock=$state/dpkg/lock-frontend lists_lock=$state/lib/lists/lock
# Every package is there but cmake; sudo (for a run that is not root's) keeps
# the environment.
cat > "$dir/bin/dpkg-query" << 'EOF'
#!/bin/sh
for last; do :; done
[ "$last" = cmake ] && exit 1
printf 'install ok installed'
EOF
printf '#!/bin/sh\nexec "$@"\n' > "$dir/bin/sudo"
chmod +x "$dir/bin/"*

# Waits up to 30 s for a condition (a command).
wait_for() {
  for _ in $(seq 1 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
said() { grep -qF -- "$1" "$dir/run.out"; }
running() { kill -0 "$run_pid" 2> /dev/null; }
said_or_ended() { said "$1" || ! running; }

# hold <lock file>: another process takes the lock as apt and dpkg do (a
# POSIX record lock) and keeps it until it is killed; holder_pid names it.
hold() {
  rm -f "$dir/held"
  python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "a")
fcntl.lockf(f, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(600)' "$1" "$dir/held" &
  holder_pid=$!
  wait_for test -e "$dir/held" || fail "the stand-in holder did not take $1"
}
release() {
  kill "$holder_pid"
  wait "$holder_pid" 2> /dev/null || true
  holder_pid=
}
# start_run [limit in s]: install-deps in the background, its words in run.out.
start_run() {
  env ${1:+CMS_PACKAGE_LOCK_WAIT=$1} APT_CONFIG="$dir/apt.conf" PATH="$dir/bin:$PATH" LC_ALL=C \
    "$src/scripts/install-deps" > "$dir/run.out" 2>&1 &
  run_pid=$!
}
finish_run() {
  local status=0
  wait "$run_pid" || status=$?
  run_pid=
  return $status
}

# Each lock, held while install-deps starts and freed once it says it waits
# for it: the words name the lock and its holder (apt-get's own for dpkg's
# lock, with the limit for the lists' lock), and the install goes on.
for wait_words in "$frontend_lock|Waiting for cache lock: " \
  "$lists_lock|install-deps: waiting up to 600 s for another update to finish: "; do
  lock=${wait_words%%|*}
  hold "$lock"
  start_run
  words="${wait_words#*|}Could not get lock $lock. It is held by process $holder_pid"
  wait_for said_or_ended "$words" || true
  said "$words" || fail "install-deps did not say that it waits for $lock"
  running || fail "install-deps ended while $lock was held"
  release
  finish_run || fail "install-deps failed after $lock was freed"
  said "cmake is already the newest version" || fail "install-deps did not go on to the install after $lock was freed"
done

# Each lock, held past the limit: install-deps gives up, naming the lock.
for lock in "$frontend_lock" "$lists_lock"; do
  hold "$lock"
  start=$SECONDS
  start_run 1
  if finish_run; then fail "install-deps succeeded while $lock was held"; fi
  ((SECONDS - start <= 10)) || fail "install-deps waited $((SECONDS - start)) s for $lock, its limit being 1 s"
  said "Could not get lock $lock" || fail "install-deps gave up without naming $lock"
  release
done
echo "install-deps waits for each lock another install holds, says which, and gives up at its limit"
