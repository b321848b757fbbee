#!/usr/bin/env bash
# A client that floods Kez with subscription requests and never reads a byte of what Kez
# sends back: Kez goes on serving, a second client subscribes and gets its samples, and a
# SIGTERM still quits Kez normally, with its settings stored.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
start_xvfb

use_private_folders
end_at_exit

"$bin/kez" &
kez=$!
end_at_exit "$kez"
wait_until 20 handles_sigterm "$kez" || fail "Kez never got ready"
wait_until 30 kez_serves "$bin" || fail "Kez never served a sample"

# Far more answers than the socket, the kit's buffers and the client's queue can hold.
"$bin/kez_subscribe_flood" 40000 >"$work/flood.out" 2>"$work/flood.err" &
end_at_exit "$!"
flooded() { grep -q '^flooded' "$work/flood.out"; }
wait_until 120 flooded || fail "the flood never ended: $(cat "$work/flood.err")"
[ "$(cat "$work/flood.out")" = "flooded 40000" ] \
	|| fail "Kez stopped taking requests: $(cat "$work/flood.out")"

wait_until 10 kez_serves "$bin" || fail "a second client got no samples while the first does not read"

kill -TERM "$kez"
ended() { ! kill -0 "$1" 2>/dev/null; }
wait_until 10 ended "$kez" || fail "Kez ignored SIGTERM while a client does not read"
status=0
wait "$kez" || status=$?
[ "$status" -eq 0 ] || fail "Kez exited with $status"
# Into a file first: grep -q would stop reading early, and kezdump's broken pipe fail the line.
"$bin/kezdump" "$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user" >"$work/user.txt"
grep -q '"Sysinfo"' "$work/user.txt" || fail "no sampler settings stored"
echo "stalled client: ok"
