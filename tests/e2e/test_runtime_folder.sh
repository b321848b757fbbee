#!/usr/bin/env bash
# A runtime folder that must be refused (a link, another user's, too long a path for a socket):
# Kez says so on stderr and meets its other instances in the fallback folder, so a second Kez
# still hands over to the first and exits 0. With the fallback refused as well, Kez does not
# start at all rather than run unseen beside another.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
start_xvfb

use_private_folders
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

fallback=$TMPDIR/kez-runtime-$(id -u)/kez
entries() { find "$fallback" -name '*.app' 2>/dev/null | wc -l; }

# two_starts NAME RUNTIME REASON: two Kez with XDG_RUNTIME_DIR=RUNTIME, whose kez folder is
# refused for REASON.
two_starts() {
	local name=$1 reason=$3 first status
	export XDG_RUNTIME_DIR=$2
	"$bin/kez" 2>"$work/first.err" &
	first=$!
	pids+=("$first")
	wait_until 30 test -e "$fallback/$first.app" \
		|| fail "$name: the first Kez never registered in $fallback: $(cat "$work/first.err")"
	grep -qF "$XDG_RUNTIME_DIR/kez is refused ($reason); using $fallback instead" "$work/first.err" \
		|| fail "$name: the first Kez did not say what it refused: $(cat "$work/first.err")"
	status=0
	timeout 60 "$bin/kez" 2>"$work/second.err" || status=$?
	[ "$status" -eq 0 ] || fail "$name: the second Kez exited with $status: $(cat "$work/second.err")"
	grep -qF "is refused ($reason)" "$work/second.err" || fail "$name: the second Kez said nothing"
	kill -0 "$first" 2>/dev/null || fail "$name: the first Kez has gone"
	[ "$(entries)" -eq 1 ] || fail "$name: $(entries) Kez registered, not one"
	stop_kez_with_sigterm "$first"
}

mkdir -m 700 "$work/elsewhere" "$work/run-link"
ln -s "$work/elsewhere" "$work/run-link/kez"
two_starts "a link" "$work/run-link" "it is a symbolic link"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "something was made through the link: $(ls "$work/elsewhere")"

if [ "$(id -u)" -eq 0 ]; then
	mkdir -m 700 "$work/run-owner" "$work/run-owner/kez"
	chown 65534:65534 "$work/run-owner/kez"
	two_starts "another owner" "$work/run-owner" "it belongs to user 65534"
fi

long=$work/$(printf 'l%.0s' $(seq 1 100))
mkdir -m 700 "$long"
two_starts "too long" "$long" "its path is too long for a socket"

# The fallback refused too: no start.
export XDG_RUNTIME_DIR=$work/run-link
rm -rf "${fallback%/kez}"
ln -s "$work/elsewhere" "${fallback%/kez}"
status=0
timeout 60 "$bin/kez" 2>"$work/none.err" || status=$?
[ "$status" -eq 1 ] || fail "Kez without any runtime folder exited with $status"
grep -qF "and so is $fallback (it is a symbolic link)" "$work/none.err" \
	|| fail "no word of the refused fallback: $(cat "$work/none.err")"
grep -qF "cannot tell whether another instance runs" "$work/none.err" \
	|| fail "no word of why it does not start: $(cat "$work/none.err")"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "something was made through the fallback's link"
echo "runtime folder: ok"
