#!/usr/bin/env bash
# A client that subscribes while Kez still shows its version alert (before its sampler
# exists) is answered once the alert is gone, and gets its samples.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
start_xvfb

use_private_folders
end_at_exit
corpus=$(dirname "$0")/../../fuzz/corpus/message_unflatten
# An older release's settings (same length, so every length in the file stays right).
sed 's/0\.3\.0/0.2.0/' "$corpus/x-vnd.ovu-Kez.user" >"$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user"

alert_window() {
	alert=$(xdotool search --name '^Kez$' 2>/dev/null | head -n 1)
	[ -n "$alert" ] && xdotool getwindowgeometry "$alert" >/dev/null 2>&1
}

"$bin/kez" &
kez=$!
end_at_exit "$kez"
wait_until 20 alert_window || fail "no alert appeared"

"$bin/kezwatch" >"$work/watch.out" 2>"$work/watch.err" &
watch=$!
end_at_exit "$watch"
# Its request is on its way once it holds a connection besides its own listening socket.
sockets() { ls -l "/proc/$watch/fd" 2>/dev/null | grep -c 'socket:' || true; }
connected() { [ "$(sockets)" -ge 2 ]; }
wait_until 5 connected || fail "kezwatch never connected: $(cat "$work/watch.err")"
kill -0 "$watch" 2>/dev/null || fail "kezwatch gave up at once: $(cat "$work/watch.err")"

# "Load" (Enter, the default button); keys go to the window under the pointer.
xdotool mousemove --window "$alert" 20 20 key Return
has_sample() { grep -q '^CPU 1: ' "$work/watch.out"; }
wait_until 10 has_sample || fail "the early subscriber got no sample: $(cat "$work/watch.err")"

kill -TERM "$kez"
status=0
wait "$kez" || status=$?
[ "$status" -eq 0 ] || fail "Kez exited with $status"
ended() { ! kill -0 "$1" 2>/dev/null; }
wait_until 10 ended "$watch" || fail "kezwatch did not hear that Kez quit"
echo "early subscription: ok"
