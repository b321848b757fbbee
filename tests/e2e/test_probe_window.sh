#!/usr/bin/env bash
# A kit window under a real X server and window manager: it opens at the frame it asked for,
# the screen shows its backing buffer to the pixel, resizes by the window manager reach
# FrameResized and move the views by their resizing modes (and the screen follows), and the
# close button asks QuitRequested and ends the program with status 0.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/probe_lib.sh"

use_private_folders
trap 'kill "${probe_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

start_xvfb
start_wm

# Bad arguments: a usage line and status 2, no window.
status=0
"$bin/kit-probe" --frame=10,10,5 >/dev/null 2>"$work/usage" || status=$?
[ "$status" -eq 2 ] && grep -q usage "$work/usage" || fail "a bad frame gave status $status"

# 320 x 240 pixels at 200,150: the frame's edges are inclusive.
start_probe --frame=200,150,519,389
[ "$(probe_geometry)" = "200 150 320 240" ] || fail "window at $(probe_geometry), not 200 150 320 240"

blue=2850A0 red=C82828 green=28A03C
# Each view's first and last pixel and its neighbours outside: an error of one pixel in the
# position or size of what is sent shows here. "corner" is 90 x 70, 10 pixels from the
# right and bottom edges: window pixels 220..309, 160..229.
expect_pixels "
200 150 $blue window's first pixel
519 389 $blue window's last pixel
210 160 $red fixed's first pixel
329 249 $red fixed's last pixel
209 160 $blue left of fixed
330 249 $blue right of fixed
329 250 $blue below fixed
420 310 $green corner's first pixel
509 379 $green corner's last pixel
510 379 $blue right of corner
509 380 $blue below corner"

# Resizing through the window manager, larger then smaller: "all" follows every side,
# "fixed" stays at the left top, "corner" keeps its distance to the right and bottom.
resize_to() {
	local width=$1 height=$2 right=$(($1 - 1)) bottom=$(($2 - 1))
	mark
	xdotool windowsize "$probe_window" "$width" "$height"
	expect "FrameResized $right $bottom"
	expect "ViewResized view=all $right $bottom"
	expect "Frame view=all 0,0,$right,$bottom"
	expect "Frame view=fixed 10,10,129,99"
	expect "Frame view=corner $((right - 99)),$((bottom - 79)),$((right - 10)),$((bottom - 10))"
	saw "ViewResized view=fixed" && fail "fixed was resized"
	[ "$(probe_geometry)" = "200 150 $width $height" ] || fail "window at $(probe_geometry) after a resize to $width x $height"
	expect_pixels "
$((200 + right)) $((150 + bottom)) $blue window's last pixel
$((200 + right - 99)) $((150 + bottom - 79)) $green corner's first pixel
$((200 + right - 10)) $((150 + bottom - 10)) $green corner's last pixel
$((200 + right - 100)) $((150 + bottom - 79)) $blue left of corner
329 249 $red fixed's last pixel"
}
resize_to 420 300
# Where the corner was before, "all" shows again.
expect_pixels "420 310 $blue where the corner was"
resize_to 250 200

# The window manager's close button.
mark
wmctrl -i -c "$probe_window"
expect "QuitRequested"
wait_for_probe_exit
echo "ok"
