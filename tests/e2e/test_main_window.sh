#!/usr/bin/env bash
# The main window as a new user meets it: a first start opens it where the defaults say, on
# the Charts page with live charts; the tabs swap the window between the two pages' sizes;
# the menu's shortcuts reach the application; closing the window quits Kez and stores the
# window, and the next start reopens it where and how it was left.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"

kez_desktop
user=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user
not_running() {
	! kill -0 "$pid" 2>/dev/null
}
wait_for_exit() {
	wait_until 10 not_running || fail "Kez did not quit"
	local status=0
	wait "$pid" || status=$?
	pid=
	[ "$status" -eq 0 ] || fail "Kez exited with $status"
}
# geometry: the content area as "X Y WIDTH HEIGHT", as the server has it.
geometry() {
	xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
		/Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
has_geometry() {
	[ "$(geometry)" = "$1" ]
}
expect_geometry() {
	wait_until 5 has_geometry "$1" || fail "the window is at $(geometry), not $1"
}
# click_tab N: the tabs start 6 pixels in; each is at least 100 wide.
click_tab() {
	xdotool mousemove --window "$window" $((56 + 100 * $1)) 35 click 1
}
# The charts' area of a window whose content is at X Y, as a checksum of its pixels.
charts_pixels() {
	import -window root -crop "360x130+$(($1 + 10))+$(($2 + 60))" rgb:- 2>/dev/null | md5sum
}

# A first start: the defaults' frame (an inclusive 384 x 207), the Charts page.
start_kez_window
xprop -id "$window" _NET_WM_NAME | grep -q '"Kez"' || fail "the title is not Kez"
expect_geometry "38 222 385 208"
before=$(charts_pixels 38 222)
changed() { [ "$(charts_pixels 38 222)" != "$before" ]; }
wait_until 10 changed || fail "the charts do not move"
import -window root -crop 400x260+28+180 "$work/first-start.png" 2>/dev/null

# Each page has its own size: Uptime 343 x 242, and back.
click_tab 0
expect_geometry "38 222 344 243"
click_tab 1
expect_geometry "38 222 385 208"

# Ctrl+A asks the application for About; a second time brings the same window back.
xdotool key ctrl+a   # to the focused window: the tab just clicked
about_open() { xdotool search --name '^About Kez$' >/dev/null 2>&1; }
wait_until 10 about_open || fail "Ctrl+A opened no About window"
[ "$(xdotool search --name '^About Kez$' | wc -l)" -eq 1 ] || fail "more than one About window"
wmctrl -c 'About Kez'
wait_until 10 eval '! about_open' || fail "the About window did not close"
# The same through the File menu: its "About" item is the third line of the menu.
xdotool mousemove --window "$window" 15 8 click 1
# Open: the menu's grey lies over the black charts, beside the item's label.
menu_open() { import -window root -crop 1x1+$((38 + 92))+$((222 + 61)) txt:- 2>/dev/null | grep -q 'srgb(216,216,216)'; }
wait_until 5 menu_open || fail "the File menu did not open"
xdotool mousemove --window "$window" 50 61 click 1
wait_until 10 about_open || fail "the File menu's About opened no About window"
wmctrl -c 'About Kez'
wait_until 10 eval '! about_open' || fail "the About window did not close"

# Moved, resized and left on the Uptime page, then closed with the window manager's button.
xdotool windowmove "$window" 300 200
moved() { [ "$(geometry | cut -d' ' -f1,2)" != "38 222" ]; }
wait_until 5 moved || fail "the window did not move"
click_tab 0
wait_until 5 has_geometry "$(geometry | cut -d' ' -f1,2) 344 243" || fail "no Uptime size"
left=$(geometry)
wmctrl -i -c "$window"
wait_for_exit
"$bin/kezdump" "$user" > "$work/user.txt" || fail "kezdump cannot read the user settings"
read -r x y w h <<<"$left"
grep -A6 '^  "MainWindow"' "$work/user.txt" | grep -qF "\"_frame\" RECT BRect(l:$x, t:$y, r:$((x + w - 1)), b:$((y + h - 1)))" \
	|| { cat "$work/user.txt"; fail "the stored frame is not $left"; }
grep -qxF '    "Selection" LONG 0' "$work/user.txt" || fail "the page is not stored"

# The next start: where it was, on the page it was on; Ctrl+Q quits and stores it again.
start_kez_window
expect_geometry "$left"
click_tab 1
expect_geometry "$x $y 385 208"
xdotool key ctrl+q
wait_for_exit
"$bin/kezdump" "$user" > "$work/user.txt"
grep -qxF '    "Selection" LONG 1' "$work/user.txt" || fail "the quit did not store the page"
echo "ok"
