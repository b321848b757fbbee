#!/usr/bin/env bash
# The gallery's controls, driven like a person would: buttons and check boxes answer the
# pointer and the keyboard (disabled ones neither), a slider's value follows the dragged thumb
# and is sent once more on release, a text control sends one modification per key and the
# invocation on Enter, the colour control's pick reaches the swatch, a list row selects, and
# switching tabs detaches the old page and attaches the new one.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gallery_lib.sh"

use_private_folders
trap 'kill "${gallery_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_gallery

# Buttons and check boxes: a click invokes (a check box with its new value); the disabled
# ones stay silent. The keyboard follows after the slider, which takes the focus.
mark
click plain
pause_clicks
click disabled
pause_clicks
click default
pause_clicks
click smooth
pause_clicks
click locked-off
pause_clicks
click grid
expect "msg chk_ grid value=0"
expect_lines "^msg" "msg btn_ plain value=0
msg btn_ default value=0
msg chk_ smooth value=1
msg chk_ grid value=0"

# Slider: pressed at its left end, then dragged right in steps, every step sends a larger
# value; past the right end it is 100, and the release sends the final value.
read -r left top right bottom <<<"$(frame_of volume)"
y=$(((top + bottom) / 2))
mark
xdotool mousemove "$left" "$y" mousedown 1
expect "msg sldm volume value=0"
previous=0
for x in $((left + 40)) $((left + 100)) $(((left + right) / 2)) $((right - 30)); do
	xdotool mousemove "$x" "$y"
	larger() { [ "$(new_lines | grep -c "^msg sldm volume value=")" -gt 0 ] \
		&& [ "$(new_lines | sed -n 's/^msg sldm volume value=//p' | tail -n 1)" -gt "$previous" ]; }
	wait_until 5 larger || { new_lines >&2; fail "the value did not grow with the thumb at x=$x"; }
	previous=$(new_lines | sed -n 's/^msg sldm volume value=//p' | tail -n 1)
	if [ "$x" -eq $(((left + right) / 2)) ]; then
		[ "$previous" -ge 45 ] && [ "$previous" -le 55 ] || fail "the middle of the slider is $previous"
	fi
done
xdotool mousemove $((right + 40)) "$y"
expect "msg sldm volume value=100"
mark
xdotool mouseup 1
expect "msg sld_ volume value=100"
mark
# The keyboard: the focused slider steps down, one message per key.
xdotool key Left Left
expect_lines "^msg" "msg sld_ volume value=99
msg sld_ volume value=98"
# Enter goes to the default button wherever the focus is; shift+Tab walks back through the
# check boxes (skipping the disabled ones) to the buttons, and space presses what it reaches.
mark
xdotool key Return shift+Tab space shift+Tab shift+Tab space
expect_lines "^msg" "msg btn_ default value=0
msg chk_ smooth value=0
msg btn_ plain value=0"

# Text control: one modification per key, with the text so far; Enter invokes.
mark
click name
xdotool type --delay 50 'kez'
xdotool key BackSpace Return
expect_lines "^msg" "msg txtm name value=0 text=k
msg txtm name value=0 text=ke
msg txtm name value=0 text=kez
msg txtm name value=0 text=ke
msg txt_ name value=0 text=ke"
# The disabled field takes no text.
mark
click serial
xdotool type 'x'
click plain
expect "msg btn_ plain value=0"
saw "msg txtm serial value=0 text=K-2041x" && fail "the disabled field was edited"

# Tabs: the old page's views leave the window before the new page's arrive.
mark
click tab-Colours
expect "attached Colours"
expect_lines "tached" "detached Controls
attached Colours"

# Colours: a picked cell goes to the swatch, on the screen too.
read -r left top _ _ <<<"$(frame_of colour)"
mark
xdotool mousemove $((left + 4 + 10 * 20)) $((top + 4 + 10 * 2)) click 1
picked() { new_lines | grep -q "^swatch "; }
wait_until 5 picked || { new_lines >&2; fail "picking a cell changed no colour"; }
read -r red green blue <<<"$(new_lines | sed -n 's/^swatch //p' | tail -n 1)"
[ -n "$blue" ] || fail "no swatch line"
expected=$(printf '%02X%02X%02X' "$red" "$green" "$blue")
read -r sx sy <<<"$(centre_of swatch)"
swatch_shows() { [ "$(screen_pixel "$sx" $((sy - 10)))" = "$expected" ]; }
wait_until 5 swatch_shows \
	|| fail "the swatch shows $(screen_pixel "$sx" $((sy - 10))), not $expected"
value=$(new_lines | sed -n 's/^msg col_ colour value=//p' | tail -n 1)
[ "$value" -eq $(((red << 24 | green << 16 | blue << 8) - (red >= 128 ? 1 << 32 : 0))) ] \
	|| fail "the colour control's value $value is not $expected"

# The keyboard picks the neighbouring cell.
mark
xdotool key Right
wait_until 5 picked || fail "the Right key picked no colour"
[ "$(new_lines | sed -n 's/^msg col_ colour value=//p' | tail -n 1)" != "$value" ] \
	|| fail "the Right key kept the colour"

# Lists: a click on the first row selects it; Down moves the selection.
mark
click tab-Lists
expect_lines "tached" "detached Colours
attached Lists"
read -r left top right _ <<<"$(frame_of outline)"
xdotool mousemove $((left + 40)) $((top + 5)) click 1
expect "msg lsel outline value=0"
xdotool key Down
expect "msg lsel outline value=1"

# Back to the first page: its views are attached again and still work.
mark
click tab-Controls
expect_lines "tached" "detached Lists
attached Controls"
click plain
expect "msg btn_ plain value=0"

# Ctrl+Q quits through the window.
xdotool key ctrl+q
expect "quit"
wait_for_gallery_exit
echo "ok"
