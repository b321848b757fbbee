#!/usr/bin/env bash
# Kez on an empty settings folder, stopped with SIGTERM, leaves both settings files (the user
# one stamped with the version) and no backup; a second run finds and keeps what the first wrote.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
start_xvfb

use_private_folders
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
user=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user
common=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.common

run_kez_until_sigterm() {
	"$bin/kez" &
	pid=$!
	stop_kez_with_sigterm "$pid"
	pid=
}

run_kez_until_sigterm
[ -f "$user" ] || fail "no user settings file"
[ -f "$common" ] || fail "no common settings file"
ls "$XDG_CONFIG_HOME" | grep -q '\.backup$' && fail "a backup file was left behind"
"$bin/kezdump" "$user" > "$work/first.txt" || fail "kezdump cannot read the user settings"
grep -q '"Version".*"0\.3\.0"' "$work/first.txt" || { cat "$work/first.txt"; fail "no Version 0.3.0"; }

cp "$user" "$work/user.first"
run_kez_until_sigterm
cmp -s "$user" "$work/user.first" || {
	"$bin/kezdump" "$user"
	fail "the second run changed the user settings"
}
ls "$XDG_CONFIG_HOME" | grep -q '\.backup$' && fail "a backup file was left behind"
echo "ok"
