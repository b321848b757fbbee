#!/usr/bin/env bash
# Kez never loses the user's settings file: not when another program holds the settings folder
# locked while Kez starts and quits, not when the folder is read-only at quit (the save fails
# loudly instead), not when the file is damaged (it is kept aside for kezdump), and not when
# quit signals keep coming while Kez writes its files.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
start_xvfb

use_private_folders
trap 'kill "${pid:-}" "${holder:-}" 2>/dev/null || true; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
user=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user
common=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.common
corpus=$(dirname "$0")/../../fuzz/corpus/message_unflatten

# A user's settings of this release, and their common file.
user_settings() {
	rm -rf "$XDG_CONFIG_HOME"/*
	cp "$corpus/x-vnd.ovu-Kez.user" "$user"
	cp "$corpus/x-vnd.ovu-Kez.common" "$common"
	cp "$user" "$work/user.before"
	cp "$common" "$work/common.before"
}

files_unchanged() {
	cmp -s "$user" "$work/user.before" || fail "$1: the user settings changed"
	cmp -s "$common" "$work/common.before" || fail "$1: the common settings changed"
	local others
	others=$(ls "$XDG_CONFIG_HOME" | grep -v '^x-vnd\.ovu-Kez\.\(user\|common\)$' || true)
	[ -z "$others" ] || fail "$1: files left beside the settings: $others"
}

# start_kez [PREFIX...]: runs Kez (behind PREFIX, if any) with its stderr in $work/err.
start_kez() {
	"$@" "$bin/kez" 2>"$work/err" &
	pid=$!
}

# stop_kez: SIGTERM once Kez handles it; sets status to Kez's exit status.
stop_kez() {
	wait_until 20 handles_sigterm "$pid" || fail "Kez never got ready for SIGTERM"
	kill -TERM "$pid"
	status=0
	wait "$pid" || status=$?
	pid=
}

# stderr_says COUNT TEXT: exactly COUNT lines of Kez's stderr contain TEXT.
stderr_says() {
	local got
	got=$(grep -cF -- "$2" "$work/err" || true)
	[ "$got" -eq "$1" ] || { cat "$work/err" >&2; fail "expected $1 line(s) with '$2' on stderr, saw $got"; }
}

stderr_has() {
	[ "$(grep -cF -- "$2" "$work/err" || true)" -ge "$1" ]
}

# 1. Another program holds the settings folder locked for the whole run (an earlier Kez still
# writing, a backup tool): Kez waits, then runs on the defaults and leaves both files alone.
user_settings
(
	exec 9<"$XDG_CONFIG_HOME"
	flock -x 9
	: >"$work/locked"
	exec sleep 600
) &
holder=$!
wait_until 10 test -e "$work/locked" || fail "could not lock the settings folder"
start_kez
wait_until 20 stderr_has 2 "locked by another program" || { cat "$work/err" >&2; fail "Kez did not say the settings are locked"; }
# The lock is gone by the time Kez quits: nothing keeps it from writing but its own rule.
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=
stop_kez
[ "$status" -eq 0 ] || fail "locked folder: Kez exited with $status"
stderr_says 1 "$user (locked by another program)"
stderr_says 1 "$common (locked by another program)"
files_unchanged "locked folder"

# 2. A read-only settings folder: the save fails, Kez says so and exits non-zero, the files stay.
# (Root writes anywhere; without the capability to override permissions it cannot either.)
user_settings
chmod a-w "$XDG_CONFIG_HOME"
unprivileged=()
[ "$(id -u)" -eq 0 ] && unprivileged=(setpriv --bounding-set=-dac_override,-dac_read_search
	--inh-caps=-dac_override,-dac_read_search)
start_kez "${unprivileged[@]}"
stop_kez
chmod u+w "$XDG_CONFIG_HOME"
[ "$status" -ne 0 ] || fail "a read-only folder: Kez exited 0 though nothing was saved"
stderr_says 1 "cannot save the settings to $user"
stderr_says 1 "cannot save the settings to $common"
files_unchanged "read-only folder"

# 3. A damaged user file without a backup: kept as ".damaged" (kezdump still shows what is wrong
# with it), the defaults are used and written at quit.
user_settings
head -c 200 "$work/user.before" >"$user"
cp "$user" "$work/damaged"
start_kez
stop_kez
[ "$status" -eq 0 ] || fail "damaged file: Kez exited with $status"
stderr_says 1 "$user is damaged; it is kept as $user.damaged"
[ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err" >&2; fail "damaged file: more than one line on stderr"; }
cmp -s "$user.damaged" "$work/damaged" || fail "the damaged file was not kept as it was"
dump=$("$bin/kezdump" "$user.damaged" 2>&1 || true)
grep -q truncated <<<"$dump" || fail "kezdump cannot tell what is wrong with the kept file: $dump"
# grep reads the whole dump: with -q it could stop early and kezdump meet a closed pipe.
"$bin/kezdump" "$user" | grep '"Version".*"0\.3\.0"' >/dev/null || fail "no fresh user settings after a damaged file"

# 4. Quit signals that keep coming while Kez quits and writes its files do not cut the save
# short: Kez exits 0 and both files are whole and new.
rm -rf "$XDG_CONFIG_HOME"/*
start_kez
wait_until 20 handles_sigterm "$pid" || fail "Kez never got ready for SIGTERM"
# Each signal after the first arrives during the quit; they stop once Kez has ended (a zombie,
# or gone once the shell has reaped it).
state=R
while [ "$state" != Z ] && read -r _ _ state _ 2>/dev/null <"/proc/$pid/stat"; do
	kill -TERM "$pid" 2>/dev/null || break
	kill -INT "$pid" 2>/dev/null || break
done
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "signals during the quit: Kez exited with $status"
"$bin/kezdump" "$user" | grep '"Version".*"0\.3\.0"' >/dev/null || fail "signals during the quit: no user settings"
"$bin/kezdump" "$common" >/dev/null || fail "signals during the quit: no common settings"
[ "$(ls "$XDG_CONFIG_HOME" | wc -l)" -eq 2 ] || fail "signals during the quit left: $(ls "$XDG_CONFIG_HOME")"
echo "ok"
