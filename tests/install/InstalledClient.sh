#!/usr/bin/env bash
# cmake --install into a fresh prefix: the client, its texts and images under
# share/cms-client, a desktop entry (checked with desktop-file-validate where
# it is installed) and its icon. The installed client then starts and reads
# its texts from the prefix; where the system lets a test hide folders (a
# private mount namespace), the source and build folders' resources are
# hidden from it first, as if they were gone.
# Arguments: the build folder, the source folder.
set -euo pipefail
build=$1 source=$2
here=$(cd "$(dirname "$0")/../app" && pwd)
source "$here/ClientRun.bash"
work=$(mktemp -d "${TMPDIR:-/tmp}/cms-install.XXXXXX")
client_pid=
trap '[[ -z $client_pid ]] || kill "$client_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/client.out" >&2 2>/dev/null || true; exit 1; }
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" > "$work/install.out" 2>&1 || { cat "$work/install.out" >&2; fail "cmake --install failed"; }
program=$prefix/bin/cms-client
data=$prefix/share/cms-client
entry=$prefix/share/applications/cms-client.desktop
[[ -x $program ]] || fail "no program at $program"
cmp -s "$source/resources/Localizable.strings" "$data/Localizable.strings" || fail "no strings table under $data"
images=$(find "$source/resources/images" -type f | wc -l)
[[ $(find "$data/images" -type f | wc -l) -eq $images ]] || fail "not every image is under $data/images"
[[ -f $prefix/share/icons/hicolor/scalable/apps/cms-client.svg ]] || fail "no icon"
[[ -f $entry ]] || fail "no desktop entry"
grep -qx "Exec=$program" "$entry" || fail "the entry does not start $program: $(grep '^Exec=' "$entry")"
grep -qx "Icon=cms-client" "$entry" || fail "the entry does not name the icon"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
elif [[ ${CI:-} == true ]]; then
  fail "desktop-file-validate is missing (desktop-file-utils)"
else
  echo "desktop-file-validate is not installed: the entry was not validated"
fi

client_home "$work/home"
hidden=()
for dir in "$source/resources" "$build/src/app/resources"; do
  [[ -d $dir ]] && hidden+=("$dir")
done
run=("$program")
if unshare -rm true 2> /dev/null; then
  mounts=""
  for dir in "${hidden[@]}"; do mounts+="mount -t tmpfs none '$dir' && "; done
  run=(unshare -rm sh -c "${mounts}exec '$program'")
  echo "source and build resources hidden: ${hidden[*]}"
else
  echo "no private mount namespace here: the resources' folder is checked by name only"
fi
QT_LOGGING_RULES="cms.shell.info=true;cms.platform.strings.info=true" start_client "$work/client.out" "${run[@]}"
wait_for_line "$work/client.out" "cms.shell: Started" || fail "the installed client did not start"
wait_for_line "$work/client.out" "cms.platform.strings: " || fail "the installed client read no texts"
stop_client || fail "the installed client did not quit cleanly"
grep -q "texts from $data/Localizable.strings" "$work/client.out" || fail "the texts did not come from $data"
if grep -q "No strings table" "$work/client.out"; then fail "a strings table was missing"; fi
echo "installed under $prefix; the client read its texts from $data"
