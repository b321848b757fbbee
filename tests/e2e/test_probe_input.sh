#!/usr/bin/env bash
# Pointer and keyboard from a real X server to the views: each button's press and release
# reach the view under the pointer with the right "buttons", "clicks" counts double and
# triple clicks (and not clicks that moved away or changed button), the pressed view keeps
# the release, and typing reaches the focus view as UTF-8, one character per KeyDown. The
# window's Ctrl+W asks QuitRequested.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/probe_lib.sh"

use_private_folders
trap 'kill "${probe_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

start_xvfb
start_wm
# The default frame: 100,100 to 499,349. "fixed" covers window 10..129 x 10..99, "corner"
# 300..389 x 170..239, "all" the rest.
start_probe
wait_until 10 grep -qx "WindowActivated 1" "$probe_out" || fail "the window never became active"

# One click of each button: X's buttons 1, 2, 3 are the primary, tertiary and secondary.
while read -r button flag x y view where; do
	mark
	xdotool mousemove "$x" "$y" click "$button"
	expect "MouseDown view=$view where=$where buttons=$flag clicks=1"
	expect "MouseUp view=$view where=$where buttons=0"
	# A pause longer than the double-click time, so the next row starts counting afresh.
	sleep 0.6
done <<'TABLE'
1 1 150 140 fixed 40,30
3 2 410 280 corner 10,10
2 4 300 200 all 200,100
TABLE

# Double and triple clicks count; a click that moved away starts again at 1.
mark
xdotool mousemove 300 200 click --repeat 3 --delay 80 1 mousemove 340 200 click 1
expect_lines "^MouseDown" "MouseDown view=all where=200,100 buttons=1 clicks=1
MouseDown view=all where=200,100 buttons=1 clicks=2
MouseDown view=all where=200,100 buttons=1 clicks=3
MouseDown view=all where=240,100 buttons=1 clicks=1"
sleep 0.6

# Another button while one is held: both are in "buttons", and a new button is a new click.
mark
xdotool mousemove 150 140 mousedown 1 click 3 mouseup 1
expect_lines "^Mouse" "MouseDown view=fixed where=40,30 buttons=1 clicks=1
MouseDown view=fixed where=40,30 buttons=3 clicks=1
MouseUp view=fixed where=40,30 buttons=1
MouseUp view=fixed where=40,30 buttons=0"

# Pressed in "fixed", released over "all": the release still goes to "fixed", in its
# coordinates.
mark
xdotool mousemove 150 140 mousedown 1 mousemove 300 200 mouseup 1
expect "MouseUp view=fixed where=190,90 buttons=0"
saw "MouseUp view=all where=200,100 buttons=0" && fail "the release went to the view under the pointer"

# Typing goes to the focus view ("fixed"), wherever the pointer is; Shift alone types
# nothing. Non-ASCII text arrives as UTF-8; control keys as the platform's key bytes.
mark
xdotool mousemove 700 600 type 'aZ '
# xdotool types what the keymap lacks by remapping a spare key for each character; the
# delay keeps it from remapping again before the probe has looked the key up.
xdotool type --delay 200 'é€'
xdotool key Return BackSpace Tab Escape Left Delete
expect_lines "^KeyDown" 'KeyDown bytes=a view=fixed
KeyDown bytes=Z view=fixed
KeyDown bytes=\x20 view=fixed
KeyDown bytes=é view=fixed
KeyDown bytes=€ view=fixed
KeyDown bytes=\x0a view=fixed
KeyDown bytes=\x08 view=fixed
KeyDown bytes=\x09 view=fixed
KeyDown bytes=\x1b view=fixed
KeyDown bytes=\x1c view=fixed
KeyDown bytes=\x7f view=fixed'

# Ctrl+W, the platform's close shortcut.
mark
xdotool key ctrl+w
expect "QuitRequested"
wait_for_probe_exit
echo "ok"
