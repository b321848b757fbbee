#!/usr/bin/env bash
# A chart's menu and pointer as a new user meets them: a right click on a chart opens its menu
# at the pointer; "Add new chart" adds a seventh chart and the holder lays out seven; "Delete
# this chart" takes it away again and the settings written at quit hold six; "Pause" stops a
# chart's pixels and a second "Pause" starts them again; a title dragged with the left button
# stays where it was dropped, also after a restart; Ctrl+Q in the middle of a drag quits Kez
# cleanly; a detached chart in replicant-host is resized at its corner, down to 20 x 20.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
kez_desktop
user=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user
shots=${KEZ_E2E_SHOTS:-$work/shots}
mkdir -p "$shots"

# Pixels of the colour $5 in the screen rectangle X Y WIDTH HEIGHT.
count_colour() {
	import -window root -crop "$3x$4+$1+$2" +repage -depth 8 txt:- 2>/dev/null | grep -ci "$5" || true
}
area() {
	import -window root -crop "$3x$4+$1+$2" +repage rgb:- 2>/dev/null | md5sum
}
shot() {
	import -window root -crop "$3x$4+$1+$2" +repage "$shots/$5.png" 2>/dev/null
}

start_kez() {
	start_kez_window
	read -r wx wy _ <<<"$(window_geometry "$window")"
	# The chart holder lies at (3, 48) of the window's content, 379 x 157.
	hx=$((wx + 3))
	hy=$((wy + 48))
}
quit_kez() {
	xdotool mousemove --window "$window" 200 8 key ctrl+q
	wait_for_exit
}
wait_for_exit() {
	ended() { ! kill -0 "$pid" 2>/dev/null; }
	wait_until 10 ended || fail "Kez did not quit"
	local status=0
	wait "$pid" || status=$?
	[ "$status" -eq 0 ] || fail "Kez exited with $status"
}

# Each chart shows its replicant handle at its left-top corner, whose left edge is a run of 8
# rows of the handle's dark grey: the charts' top rows in the holder, from those runs.
chart_tops() {
	import -window root -crop "1x157+$hx+$hy" +repage -depth 8 txt:- 2>/dev/null \
		| awk -F'[,: ]+' 'NR > 1 { y = $2; if ($0 ~ /#505050/) { if (run == 0) start = y; run++ }
			else { if (run >= 8) printf "%d ", start; run = 0 } }
			END { if (run >= 8) printf "%d ", start; print "" }' | sed 's/ $//'
}
has_tops() { [ "$(chart_tops)" = "$1" ]; }
expect_tops() {
	wait_until 5 has_tops "$1" || fail "the charts start at rows '$(chart_tops)', not '$1'"
}

# open_menu X Y: a right click at (X, Y) of the holder, its menu at the pointer.
open_menu() { open_menu_at $((hx + $1)) $((hy + $2)); }
# choose OFFSET: the item whose middle lies OFFSET rows below the menu's top (items are 21
# rows high, separators 8): Add new chart 39, Delete this chart 60, Pause 110.
choose() { choose_item "$1"; }

# A first start: six charts of 26 rows (the last one 27).
start_kez
expect_tops "0 26 52 78 104 130"
shot "$wx" "$wy" 385 208 six

# The menu of the third chart, at the pointer; "Add new chart" makes seven, of 23 rows
# (ceil(156 / 7)), the last one 19.
open_menu 150 65
shot $((menu_x - 40)) $((menu_y - 20)) 240 180 menu
choose 39
expect_tops "0 23 46 69 92 115 138"
shot "$wx" "$wy" 385 208 seven

# "Delete this chart" on the new one, the last: six again, and six are saved.
open_menu 150 147
choose 60
expect_tops "0 26 52 78 104 130"
quit_kez
"$bin/kezdump" "$user" >"$work/user.txt" || fail "kezdump cannot read the settings"
charts=$(grep -c '^      "Chart"\[' "$work/user.txt" || true)
[ "$charts" -eq 6 ] || fail "the settings hold $charts charts"

# Pause: the first chart (a strip chart of the processors) stands still, then moves again.
start_kez
first_chart() { area "$hx" "$hy" 379 26; }
moving() { local a b; a=$(first_chart); sleep 0.4; b=$(first_chart); [ "$a" != "$b" ]; }
standing() { local a b; a=$(first_chart); sleep 1; b=$(first_chart); [ "$a" = "$b" ]; }
wait_until 10 moving || fail "the first chart does not move"
open_menu 200 20
choose 110
wait_until 10 standing || fail "the paused chart still changes"
shot "$hx" "$hy" 379 26 paused
open_menu 200 20
shot $((menu_x - 40)) $((menu_y - 20)) 240 180 menu-paused
choose 110
wait_until 10 moving || fail "the chart does not move after the second Pause"

# The fourth chart's title ("Used memory", in #96C5CF from x = 122) dragged with the left
# button: its baseline start follows the pointer to (17, 16) of the chart.
title_colour='#96C5CF'
top=$((hy + 78))
[ "$(count_colour $((hx + 122)) "$top" 110 26 "$title_colour")" -gt 10 ] || fail "no title where the defaults put it"
xdotool mousemove $((hx + 140)) $((top + 10)) mousedown 1
for x in 120 90 60 30 17; do
	xdotool mousemove $((hx + x)) $((top + 16))
	sleep 0.1
done
sleep 0.2
xdotool mouseup 1
title_left() {
	[ "$(count_colour $((hx + 122)) "$top" 110 26 "$title_colour")" -eq 0 ] \
		&& [ "$(count_colour $((hx + 17)) "$top" 100 26 "$title_colour")" -gt 10 ]
}
wait_until 5 title_left || fail "the title did not move"
shot "$wx" "$wy" 385 208 title-dragged
quit_kez
"$bin/kezdump" "$user" >"$work/user.txt"
grep -A20 '^      "Chart"\[3\]' "$work/user.txt" | grep -qF '"TitleCoord" BPNT BPoint(x:17, y:16)' \
	|| fail "the title's place is not saved: $(grep -A20 '^      "Chart"\[3\]' "$work/user.txt" | grep TitleCoord)"
start_kez
wait_until 5 title_left || fail "the title is not where it was dropped after a restart"
shot "$wx" "$wy" 385 208 title-restarted

# Ctrl+Q while the title is held: Kez quits as always, and the next start finds the settings.
xdotool mousemove $((hx + 30)) $((top + 15)) mousedown 1
xdotool mousemove $((hx + 60)) $((top + 18))
sleep 0.2
xdotool key ctrl+q
wait_for_exit
xdotool mouseup 1
"$bin/kezdump" "$user" >/dev/null || fail "no settings after a quit in the middle of a drag"

# A detached chart (240 x 80) in replicant-host: its bottom-right corner follows the pointer,
# and it never gets smaller than 20 x 20. Where it no longer lies, the host window's white
# shows.
start_kez
"$bin/replicant-host" 2>"$work/host.err" &
host=$!
end_at_exit "$host"
host_window() { wid=$(xdotool search --name '^replicant-host$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
wait_until 30 host_window || fail "no host window: $(cat "$work/host.err")"
host_viewable() { xwininfo -id "$wid" | grep -q IsViewable; }
wait_until 10 host_viewable || fail "the host window is not shown"
keep_above() { wmctrl -i -r "$wid" -b add,above 2>/dev/null; }
wait_until 10 keep_above || fail "the host window could not be kept above"
read -r rx ry < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
outside() { [ "$(screen_colour $((rx + $1)) $((ry + $2)))" = "#FFFFFF" ]; }
inside() { ! outside "$1" "$2"; }
full() { inside 200 70 && inside 239 79; }
wait_until 10 full || fail "no chart over the whole host"
# drag_corner X Y...: presses at (X, Y), moves through the points, releases at the last.
drag_corner() {
	xdotool mousemove $((rx + $1)) $((ry + $2)) mousedown 1
	shift 2
	while [ $# -ge 2 ]; do
		sleep 0.05
		xdotool mousemove $((rx + $1)) $((ry + $2))
		shift 2
	done
	sleep 0.1
	xdotool mouseup 1
}
shrunk() { inside 140 45 && inside 150 50 && outside 152 45 && outside 200 70; }
drag_corner 238 78 200 60 150 50
wait_until 5 shrunk || fail "the chart was not resized to 150 x 50"
shot "$rx" "$ry" 240 80 host-shrunk
# Exactly 6 from the corner (150, 50) is too far: nothing follows.
drag_corner 144 50 200 70
sleep 0.2
shrunk || fail "a press 6 from the corner resized the chart"
drag_corner 149 49 200 60 239 79
wait_until 5 full || fail "the chart did not grow back"
# Past its origin: the smallest chart, 20 x 20.
smallest() { inside 15 15 && inside 20 20 && outside 22 15 && outside 15 22; }
drag_corner 238 78 60 30 5 5 -20 -20
wait_until 5 smallest || fail "the chart is not 20 x 20 after a drag past its origin"
shot "$rx" "$ry" 240 80 host-smallest
wmctrl -c replicant-host
wait_until 10 eval '! kill -0 "$host" 2>/dev/null' || fail "the host did not quit"
quit_kez
echo "chart commands: ok"
