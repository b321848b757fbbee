#!/usr/bin/env bash
# The desktop shelf as a new user meets it: a shelf with nothing stored quits at once; a chart
# dragged by its handle from Kez's main window onto the bare desktop appears there, live, on
# every workspace and below a normal window (a drop on another program's window goes nowhere,
# one on a desktop-type window counts as the desktop); its handle moves it; after SIGTERM to both
# programs a new shelf brings it back at its place and starts Kez; a SIGKILLed Kez is waited
# for; "Remove replicant" removes it from the screen and the file. Then seeded files: a
# transparent chart shows the coloured desktop through its background with or without a
# compositing manager, even one that starts and stops while it is shown, a chart stored off
# the screen comes back onto it, an archive of an unknown class is kept, a title dragged just
# before SIGTERM keeps its new place, and a damaged file starts an empty shelf and is kept
# aside.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
start_xvfb
use_private_folders
end_at_exit
start_wm
shelf_file=$XDG_CONFIG_HOME/x-vnd.ovu-KezShelf.user

# Nothing stored: the shelf quits at once, and writes nothing.
status=0
timeout 10 "$bin/kezshelf" || status=$?
[ "$status" -eq 0 ] || fail "an empty shelf exited with $status"
[ ! -e "$shelf_file" ] || fail "an empty shelf wrote its file"

"$bin/kez" 2>"$work/kez.err" &
kez=$!
end_at_exit "$kez"
wait_until 30 has_kez_window || fail "no Kez window"
wait_until 30 kez_serves "$bin" || fail "Kez never served a sample"
kezwin=$(kez_window)

# origin ID: a window's content left-top on the screen, as "X Y".
origin() {
	xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}
chart_window() { xdotool search --name '^Kez desktop chart$' 2>/dev/null | head -n 1; }
has_chart() { chart=$(chart_window); [ -n "$chart" ] && xwininfo -id "$chart" | grep -q IsViewable; }
shelf_pid() { app_pid "$bin" application/x-vnd.ovu-KezShelf; }
kez_pid() { app_pid "$bin" application/x-vnd.ovu-Kez ready; }

# drag FROM_X FROM_Y TO_X TO_Y: a hand's drag with the primary button.
drag() {
	local fx=$1 fy=$2 tx=$3 ty=$4 step
	xdotool mousemove "$fx" "$fy" mousedown 1
	sleep 0.1
	xdotool mousemove $((fx + 5)) "$fy"
	sleep 0.1
	for step in 1 2 3 4 5 6 7 8; do
		xdotool mousemove $((fx + 5 + (tx - fx - 5) * step / 8)) $((fy + (ty - fy) * step / 8))
		sleep 0.05   # pacing like a hand, not a wait for a result
	done
	xdotool mouseup 1
}

# The first chart's handle: the main window's content starts with the menu bar and the tabs;
# the chart, at the content's left edge plus the tab frame, carries it at its left-top.
read -r kx ky < <(origin "$kezwin")
hx=$((kx + 7)) hy=$((ky + 51))

# Released over another program's window, the chart goes nowhere; over a window of the
# desktop's own (a file manager's desktop), it goes to the shelf.
xmessage -geometry 200x100+650+550 "not the desktop" &
xm_pid=$!
end_at_exit "$xm_pid"
xm_window() { xm=$(xdotool search --classname "^xmessage$" 2>/dev/null | head -n 1); [ -n "$xm" ] \
	&& xwininfo -id "$xm" | grep -q IsViewable; }
wait_until 10 xm_window || fail "no xmessage window"
drag "$hx" "$hy" 700 600
sleep 2
[ -z "$(shelf_pid)" ] || fail "a drop on another program's window started the shelf"
xprop -id "$xm" -f _NET_WM_WINDOW_TYPE 32a -set _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DESKTOP
drag "$hx" "$hy" 700 600
wait_until 20 has_chart || fail "a drop on a desktop window made no chart"
shelf=$(shelf_pid)
end_at_exit "$shelf"
wait_until 20 handles_sigterm "$shelf" || fail "the shelf does not handle SIGTERM"
kill -TERM "$shelf" "$xm_pid"
wait_until 20 eval '! kill -0 "$shelf" 2>/dev/null' || fail "the shelf did not quit"
rm -f "$shelf_file"
drag "$hx" "$hy" 600 500
wait_until 20 has_chart || fail "no chart on the desktop: $(cat "$work/kez.err")"
shelf=$(shelf_pid)
[ -n "$shelf" ] || fail "no shelf process"
end_at_exit "$shelf"
# The outline followed the pointer from where the drag began: 5 pixels right of the press.
read -r cx cy < <(origin "$chart")
near() { [ $(( $1 - $2 )) -le 2 ] && [ $(( $2 - $1 )) -le 2 ]; }
near "$cx" $((600 - (hx + 5 - (kx + 4)))) && near "$cy" $((500 - (hy - (ky + 48)))) \
	|| fail "the chart is at $cx,$cy after a drop at 600,500"

shot() { import -window "$chart" "$1"; }
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }
changing() { shot "$work/a.png"; sleep 0.3; shot "$work/b.png"; differ "$work/a.png" "$work/b.png"; }
still() { shot "$work/a.png"; sleep 1; shot "$work/b.png"; ! differ "$work/a.png" "$work/b.png"; }
wait_until 10 changing || fail "the desktop chart is not live"

# A desktop widget: every workspace, below, in no taskbar or pager, no decoration.
props=$(xprop -id "$chart" _NET_WM_DESKTOP _NET_WM_STATE _NET_WM_WINDOW_TYPE)
grep -q '_NET_WM_DESKTOP(CARDINAL) = 4294967295' <<<"$props" || fail "not on every workspace: $props"
for state in BELOW SKIP_TASKBAR SKIP_PAGER; do
	grep -q "_NET_WM_STATE_$state" <<<"$props" || fail "no $state: $props"
done
# Another workspace shows it, not Kez's main window.
if [ "$(wmctrl -d | wc -l)" -gt 1 ]; then
	wmctrl -s 1
	on_other() { xwininfo -id "$chart" | grep -q IsViewable && ! xwininfo -id "$kezwin" | grep -q IsViewable; }
	wait_until 10 on_other || fail "the chart is not on the second workspace"
	wmctrl -s 0
	wait_until 10 has_kez_window || fail "Kez's window did not come back"
fi
# Below a normal window that overlaps it, even once activated.
wmctrl -i -r "$kezwin" -e "0,$((cx - 20)),$((cy - 20)),-1,-1"
wmctrl -i -a "$chart" 2>/dev/null || true
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' \
	| while read -r id; do echo $((id)); done; }
below() {
	local order
	order=$(stacking)
	local c k
	c=$(grep -nx "$chart" <<<"$order" | cut -d: -f1)
	k=$(grep -nx "$kezwin" <<<"$order" | cut -d: -f1)
	[ -n "$c" ] && [ -n "$k" ] && [ "$c" -lt "$k" ]
}
wait_until 10 below || fail "the chart is not below Kez's window: $(stacking | tr '\n' ' ')"
wmctrl -i -r "$kezwin" -e "0,20,20,-1,-1"

# The file holds it; the handle moves it and the file follows.
holds_chart() { "$bin/kezdump" "$shelf_file" 2>/dev/null | grep -q '"class"\[0\] CSTR "ChartView"'; }
wait_until 5 holds_chart || fail "the shelf file holds no chart"
frame_in_file() { "$bin/kezdump" "$shelf_file" 2>/dev/null | grep '"Frame" RECT'; }
drag $((cx + 3)) $((cy + 3)) $((cx + 3 - 100)) $((cy + 3 - 60))
moved() { read -r mx my < <(origin "$chart"); near "$mx" $((cx - 100)) && near "$my" $((cy - 60)); }
wait_until 10 moved || fail "the handle did not move the chart ($(origin "$chart"))"
read -r cx cy < <(origin "$chart")
saved_move() { frame_in_file | grep -q "l:$cx, t:$cy,"; }
wait_until 5 saved_move || fail "the move is not in the file: $(frame_in_file)"

# SIGTERM to both, then the shelf alone: back at its place, Kez started, live soon after.
kill -TERM "$kez"
wait_until 20 eval '! kill -0 "$kez" 2>/dev/null' || fail "Kez did not quit"
wait_until 20 handles_sigterm "$shelf" || fail "the shelf does not handle SIGTERM"
kill -TERM "$shelf"
wait_until 20 eval '! kill -0 "$shelf" 2>/dev/null' || fail "the shelf did not quit"
saved_move || fail "SIGTERM lost the place: $(frame_in_file)"
"$bin/kezshelf" 2>"$work/shelf.err" &
shelf=$!
end_at_exit "$shelf"
wait_until 20 has_chart || fail "the chart did not come back: $(cat "$work/shelf.err")"
[ "$(origin "$chart")" = "$cx $cy" ] || fail "the chart came back at $(origin "$chart"), not $cx $cy"
kez_ready() { kez_pid >/dev/null; }
wait_until 30 kez_ready || fail "the shelf did not start Kez"
# Started for a desktop chart, Kez keeps its window out of the way: minimized.
kez_minimized() { [ -n "$(kez_window)" ] && xprop -id "$(kez_window)" WM_STATE | grep -q Iconic; }
wait_until 10 kez_minimized || fail "the Kez the shelf started is not minimized"
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
start=$(now_ms)
wait_until 10 changing || fail "the restored chart is not live"
took=$(( $(now_ms) - start ))
[ "$took" -le 2000 ] || fail "the restored chart was live $took ms after Kez"
kez=$(kez_pid)
end_at_exit "$kez"

# Kez SIGKILLed: the chart stops, waits, and is live again soon after a new Kez.
kill -KILL "$kez"
wait_until 10 still || fail "the chart still changes without Kez"
"$bin/kez" 2>>"$work/kez.err" &
kez=$!
end_at_exit "$kez"
wait_until 30 kez_ready || fail "the new Kez did not start"
start=$(now_ms)
wait_until 10 changing || fail "the chart did not come back after Kez did"
took=$(( $(now_ms) - start ))
[ "$took" -le 2000 ] || fail "the chart was live $took ms after the new Kez"
echo "live again after $took ms"

# The resizer at the chart's bottom-right corner: the window follows, and so does the file.
read -r cx cy < <(origin "$chart")
size() { xwininfo -id "$chart" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }
read -r cw ch < <(size)
xdotool mousemove $((cx + cw - 1)) $((cy + ch - 1)) mousedown 1
sleep 0.1
for step in 1 2 3 4 5; do
	xdotool mousemove $((cx + cw - 1 + 8 * step)) $((cy + ch - 1 + 4 * step))
	sleep 0.05
done
sleep 0.2
xdotool mouseup 1
resized() { [ "$(size)" = "$((cw + 40)) $((ch + 20))" ]; }
wait_until 5 resized || fail "the window is $(size) after resizing a $cw x $ch chart by 40 x 20"
saved_size() { frame_in_file | grep -q "r:$((cx + cw + 39)), b:$((cy + ch + 19)))"; }
wait_until 5 saved_size || fail "the new size is not in the file: $(frame_in_file)"
read -r cw ch < <(size)

menu_window() {
	local id
	for id in $(xdotool search --pid "$shelf" 2>/dev/null); do
		[ "$id" = "$chart" ] && continue
		xwininfo -id "$id" | grep -q IsViewable && echo "$id" && return 0
	done
	return 1
}
has_menu() { menu=$(menu_window); [ -n "$menu" ]; }
no_menu() { ! menu_window >/dev/null; }
# choose X Y BUTTON AT: opens the menu at X,Y and picks the item AT (per mille of its height).
choose() {
	wait_until 5 no_menu || fail "a menu stayed open"
	xdotool mousemove "$1" "$2" click "$3"
	wait_until 10 has_menu || fail "no menu at $1,$2"
	local mx my mh
	read -r mx my < <(origin "$menu")
	mh=$(xwininfo -id "$menu" | awk '/Height:/ {print $2}')
	xdotool mousemove $((mx + 20)) $((my + mh * $4 / 1000)) click 1
}
# The chart's own menu of a detached chart: "Preferences...", a separator, "Reconnect",
# "Pause", "Sources...".
pause_item=650 reconnect_item=425
choose $((cx + 100)) $((cy + 40)) 3 "$pause_item"
wait_until 10 still || fail "the paused chart still changes"
choose $((cx + 100)) $((cy + 40)) 3 "$pause_item"
wait_until 10 changing || fail "the chart did not resume"
# "Reconnect" starts a Kez that is gone.
kill -TERM "$kez"
wait_until 20 eval '! kill -0 "$kez" 2>/dev/null' || fail "Kez did not quit"
wait_until 10 still || fail "the chart still changes without Kez"
choose $((cx + 100)) $((cy + 40)) 3 "$reconnect_item"
wait_until 30 kez_ready || fail "Reconnect did not start Kez"
kez=$(kez_pid)
end_at_exit "$kez"
wait_until 10 changing || fail "the chart is not live after Reconnect"
# The handle's menu: "About" shows Kez's About window, then "Remove replicant".
about_shown() { xdotool search --name '^About Kez$' >/dev/null 2>&1; }
choose $((cx + 3)) $((cy + 3)) 3 250
wait_until 10 about_shown || fail "About on the handle showed no About window"
choose $((cx + 3)) $((cy + 3)) 3 750
gone() { ! kill -0 "$shelf" 2>/dev/null; }
wait_until 10 gone || fail "the shelf did not quit once empty"
! holds_chart || fail "the file still holds the removed chart"

wait_until 20 handles_sigterm "$kez" || fail "Kez never got ready for SIGTERM"
kill -TERM "$kez"
wait_until 20 eval '! kill -0 "$kez" 2>/dev/null' || fail "Kez did not quit"

# Seeded: a transparent chart over a coloured desktop shows the colour through its background
# and keeps its lines, without a compositing manager (shaped), under one started later (its
# alpha), and once that one stops again (shaped again); clicks on the background reach the
# desktop each time, those on the handle the chart. The colour is a published wallpaper, as
# a desktop's, for the compositing manager draws the desktop from that.
python3 "$(dirname "$0")/set_wallpaper.py" 3060a0
"$bin/kit-shelf-seed" 100 100 transparent
"$bin/kezshelf" 2>"$work/shelf.err" &
shelf=$!
end_at_exit "$shelf"
wait_until 20 has_chart || fail "no transparent chart: $(cat "$work/shelf.err")"
wait_until 30 kez_ready || fail "the transparent chart did not start Kez"
kez=$(kez_pid)
end_at_exit "$kez"
seen() { import -window root -crop 240x80+100+100 +repage "$work/seen.png"; }
desktop_pixels() { seen; convert "$work/seen.png" txt:- | grep -ci '#3060A0' || true; }
# Most of the chart is background; the title, the value and the lines are drawn over it.
see_through() { local n; n=$(desktop_pixels); [ "$n" -ge 10000 ] && [ "$n" -le 19000 ]; }
# The window under a screen point, as xdotool finds it through the pointer.
window_at() { xdotool mousemove "$1" "$2" && xdotool getmouselocation --shell | sed -n "s/^WINDOW=//p"; }
# A chart window (or the window manager's frame around it) is under the point.
chart_at() {
	local w
	w=$(window_at "$1" "$2")
	[ -n "$w" ] && { [ "$w" = "$chart" ] || xwininfo -children -id "$w" 2>/dev/null | grep -qw "$(printf '0x%x' "$chart")"; }
}
# A background pixel of the last screenshot still shows the desktop after the pointer went
# there (the lines move), and the pointer is over no chart window. Several pixels are tried:
# on a busy machine the chart may have drawn over one since the screenshot.
clicks_through() {
	local at x y n
	for n in 2000 5000 8000 11000; do
		at=$(convert "$work/seen.png" txt:- | grep -i '#3060A0' | sed -n "${n}s/^\([0-9]*\),\([0-9]*\):.*/\1 \2/p")
		[ -n "$at" ] || continue
		read -r x y <<<"$at"
		chart_at $((100 + x)) $((100 + y)) && continue
		seen
		convert "$work/seen.png" -crop "1x1+$x+$y" txt:- | grep -qi '#3060A0' && return 0
	done
	seen
	return 1
}
see_through_everywhere() {
	local mode=$1
	wait_until 10 see_through || fail "$mode: the transparent chart shows $(desktop_pixels) desktop pixels"
	cp "$work/seen.png" "$work/seen-$mode.png"
	wait_until 10 changing || fail "$mode: the transparent chart is not live"
	wait_until 10 clicks_through || fail "$mode: a click on the background does not reach the desktop"
	chart_at 100 100 || fail "$mode: the edge of the chart's handle is not the chart's"
}
command -v xcompmgr >/dev/null || fail "no xcompmgr (scripts/install-deps.sh installs it)"
shaped() { ! xwininfo -shape -id "$chart" | grep -q 'No window shape defined'; }
see_through_everywhere shaped
shaped || fail "no shape without a compositing manager"
setpriv --pdeathsig TERM xcompmgr 2>"$work/xcompmgr.err" &
compositor=$!
end_at_exit "$compositor"
wait_until 10 eval '! shaped' || fail "still shaped under a compositing manager"
see_through_everywhere composited
kill -TERM "$compositor"
wait "$compositor" 2>/dev/null || true
wait_until 10 shaped || fail "not shaped once the compositing manager stopped"
see_through_everywhere uncomposited
wait_until 20 handles_sigterm "$shelf" || fail "the shelf does not handle SIGTERM"
kill -TERM "$shelf"
wait_until 20 gone || fail "the shelf did not quit"

# Seeded off every screen, beside an archive of a class no shelf knows: moved onto the
# screen (1024 x 768), and the other archive is kept when the file is written again.
"$bin/kit-shelf-seed" 5000 -3000 foreign
"$bin/kezshelf" 2>"$work/shelf.err" &
shelf=$!
end_at_exit "$shelf"
wait_until 20 has_chart || fail "no chart from off the screen: $(cat "$work/shelf.err")"
[ "$(origin "$chart")" = "784 0" ] || fail "the chart stored off the screen is at $(origin "$chart")"
wait_until 20 handles_sigterm "$shelf" || fail "the shelf does not handle SIGTERM"
kill -TERM "$shelf"
wait_until 20 gone || fail "the shelf did not quit"
"$bin/kezdump" "$shelf_file" | grep -q '"class" CSTR "SomeoneElsesView"' \
	|| fail "the unknown archive was not kept"
frame_in_file | grep -q "l:784, t:0," || fail "the new place was not written: $(frame_in_file)"

# SIGKILL at any moment during or after a move: the file holds a place the chart had, never
# nothing and never a half-written file.
"$bin/kit-shelf-seed" 300 300
for round in 1 2 3 4 5 6; do
	"$bin/kezshelf" 2>"$work/shelf.err" &
	shelf=$!
	end_at_exit "$shelf"
	wait_until 20 has_chart || fail "round $round: no chart: $(cat "$work/shelf.err")"
	read -r cx cy < <(origin "$chart")
	drag $((cx + 3)) $((cy + 3)) $((cx + 3 + 10)) $((cy + 3 + 10))
	sleep "0.$((RANDOM % 8))"
	kill -KILL "$shelf"
	wait "$shelf" 2>/dev/null || true
	frame=$(frame_in_file) || fail "round $round: the file is gone or damaged"
	# A place the chart had on its way: a save may have come mid-move.
	read -r fx fy < <(sed -E 's/.*l:(-?[0-9]+), t:(-?[0-9]+),.*/\1 \2/' <<<"$frame")
	[ "$fx" -ge "$cx" ] && [ "$fx" -le $((cx + 10)) ] && [ "$fy" -ge "$cy" ] \
		&& [ "$fy" -le $((cy + 10)) ] || fail "round $round: the file holds $frame after a move from $cx,$cy"
	wait_until 10 eval '[ -z "$(chart_window)" ]' || fail "round $round: the window stayed"
done

# The chart's title dragged by hand, then SIGTERM at once: the new place is in the file, as
# the chart itself told the shelf of it.
"$bin/kezshelf" 2>"$work/shelf.err" &
shelf=$!
end_at_exit "$shelf"
wait_until 20 has_chart || fail "no chart for the title drag: $(cat "$work/shelf.err")"
wait_until 20 handles_sigterm "$shelf" || fail "the shelf does not handle SIGTERM"
read -r cx cy < <(origin "$chart")
title_in_file() { "$bin/kezdump" "$shelf_file" 2>/dev/null | grep '"TitleCoord"'; }
title_before=$(title_in_file)
drag $((cx + 20)) $((cy + 10)) $((cx + 120)) $((cy + 60))
kill -TERM "$shelf"
wait_until 20 gone || fail "the shelf did not quit"
[ "$(title_in_file)" != "$title_before" ] || fail "the dragged title's place was lost: $title_before"

# A damaged file: an empty shelf that quits at once; the damaged bytes are kept aside.
printf 'not a settings file' >"$shelf_file"
status=0
timeout 10 "$bin/kezshelf" 2>"$work/shelf.err" || status=$?
[ "$status" -eq 0 ] || fail "a damaged file made the shelf exit with $status"
[ "$(cat "$shelf_file.damaged")" = 'not a settings file' ] || fail "the damaged file was not kept"

# Another program's replicant dropped on the desktop: the shelf starts for it, refuses it with
# one alert, and quits once that is answered, holding nothing new.
rm -f "$shelf_file"
"$bin/kit-dnd-probe" source --replicant >"$work/probe" 2>&1 &
probe=$!
end_at_exit "$probe"
probe_window() { xdotool search --name '^dnd source$' 2>/dev/null | head -n 1; }
probe_shown() { [ -n "$(probe_window)" ] && xwininfo -id "$(probe_window)" | grep -q IsViewable; }
wait_until 20 probe_shown || fail "no probe window"
read -r px py < <(origin "$(probe_window)")
drag $((px + 20)) $((py + 20)) 900 700
alerts() { xdotool search --name '^Kez desktop$' 2>/dev/null | wc -l; }
alert_shown() { [ "$(alerts)" -ge 1 ]; }
wait_until 20 alert_shown || fail "no alert for a foreign replicant"
sleep 0.5
[ "$(alerts)" -eq 1 ] || fail "$(alerts) alerts for one foreign replicant"
shelf=$(shelf_pid)
[ -n "$shelf" ] || fail "no shelf behind the alert"
answer() {
	local alert
	alert=$(xdotool search --name '^Kez desktop$' 2>/dev/null | head -n 1)
	[ -n "$alert" ] && xdotool mousemove --window "$alert" 20 20 key Return 2>/dev/null
}
wait_until 10 answer || fail "the alert could not be answered"
wait_until 20 gone || fail "the shelf did not quit after refusing the replicant"
[ ! -e "$shelf_file" ] || ! "$bin/kezdump" "$shelf_file" | grep -q SomeoneElsesView \
	|| fail "the refused replicant reached the file"
kill "$probe"

# The Kez the transparent chart started is no child of this script.
wait_until 20 handles_sigterm "$kez" || fail "Kez never got ready for SIGTERM"
kill -TERM "$kez"
wait_until 20 eval '! kill -0 "$kez" 2>/dev/null' || fail "Kez did not quit"
echo "desktop shelf: ok"
