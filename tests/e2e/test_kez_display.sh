#!/usr/bin/env bash
# Kez and the X server: without one it exits 1 with one line; on a screen its window opens
# where its settings ask, named for the window manager, with its pixels; the window manager's
# close button quits it; losing the server quits it normally, settings saved.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"

use_private_folders
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
user=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user
# Settings whose main window is at (100, 80), with no page sizes: 300 x 200 on the Uptime page.
seed=$(dirname "$0")/../../fuzz/corpus/message_unflatten/x-vnd.ovu-Kez.user

# No server: one clear line, exit 1, no settings touched.
status=0
DISPLAY=:4093 "$bin/kez" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "Kez without a display exited with $status"
[ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err"; fail "expected one line"; }
grep -q "cannot open the X display ':4093'" "$work/err" || { cat "$work/err"; fail "unclear message"; }
[ -z "$(ls -A "$XDG_CONFIG_HOME")" ] || fail "settings were written without a display"

start_xvfb
start_wm

start_kez() {
	"$bin/kez" &
	pid=$!
	wait_until 20 has_kez_window || fail "no Kez window appeared"
}
wait_for_exit() {
	local status=0
	wait "$pid" || status=$?
	pid=
	[ "$status" -eq 0 ] || fail "Kez exited with $status"
}
not_running() {
	! kill -0 "$pid" 2>/dev/null
}

cp "$seed" "$user"
start_kez
window=$(kez_window)
xprop -id "$window" _NET_WM_NAME | grep -q '"Kez"' || fail "the window manager is not told the title"
info=$(xwininfo -id "$window")
grep -q "Absolute upper-left X: *100$" <<<"$info" || { echo "$info"; fail "wrong x"; }
grep -q "Absolute upper-left Y: *80$" <<<"$info" || { echo "$info"; fail "wrong y"; }
grep -q "Width: 301$" <<<"$info" || { echo "$info"; fail "wrong width"; }
# The page is in the panel grey: its pixels must be on the screen, not just in the window's
# buffer (the desktop behind is black).
grey_on_screen() {
	import -window root -crop 1x1+250+230 txt:- 2>/dev/null | grep -q "srgb(216,216,216)"
}
wait_until 10 grey_on_screen || fail "the window's pixels are not on the screen"

# The close button (as the window manager sends it) quits.
wmctrl -i -c "$window"
wait_until 10 not_running || fail "closing the window did not quit Kez"
wait_for_exit
[ -f "$user" ] || fail "no settings after closing"

# Losing the server quits normally and saves.
rm -f "$user"
start_kez
kill -TERM "$wm_pid" "$xvfb_pid"
wait_until 10 not_running || fail "Kez kept running without its X server"
wait_for_exit
[ -f "$user" ] || fail "no settings after the display was lost"
echo "ok"
