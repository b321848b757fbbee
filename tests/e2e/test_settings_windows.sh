#!/usr/bin/env bash
# The settings windows as a new user meets them: Ctrl+P opens "Global preferences" where the
# defaults say, and its period slider changes how often kezwatch hears a sample; "Cancel"
# puts the period back. A chart's "Preferences..." opens "Chart preferences" with its four
# pages; typing a title changes the chart on screen as it is typed, and "Cancel" puts it
# back. Both windows, moved and closed, reopen where they were after a restart; so does the
# chart's, moved and still open when Kez quits.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"

kez_desktop
user=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user

not_running() { ! kill -0 "$pid" 2>/dev/null; }
quit_kez() {
	focus_window "$window"
	xdotool key ctrl+q
	wait_until 10 not_running || fail "Kez did not quit"
	local status=0
	wait "$pid" || status=$?
	pid=
	[ "$status" -eq 0 ] || fail "Kez exited with $status"
}
has_geometry() { [ "$(window_geometry "$1")" = "$2" ]; }
expect_geometry() {
	wait_until 5 has_geometry "$1" "$2" || fail "window $1 is at $(window_geometry "$1"), not $2"
}
# samples_in SECONDS: how many samples kezwatch printed in that time.
samples_in() {
	local before after
	before=$(wc -l <"$work/watch.out")
	sleep "$1"
	after=$(wc -l <"$work/watch.out")
	echo $((after - before))
}
# rate_at_least N / rate_at_most N: kezwatch hears at least / at most N samples in half a
# second, once the new period is in force.
rate_at_least() { [ "$(samples_in 0.5)" -ge "$1" ]; }
rate_at_most() { [ "$(samples_in 0.5)" -le "$1" ]; }

start_kez_window
wait_until 30 kez_serves "$bin" || fail "Kez never served a sample"
"$bin/kezwatch" >"$work/watch.out" 2>/dev/null &
watch=$!
end_at_exit "$watch"
# The defaults' period, 0.18 s: about five samples a second.
slow=$(samples_in 3)
[ "$slow" -ge 8 ] && [ "$slow" -le 22 ] || fail "$slow samples in 3 s at the default period"

# Ctrl+P: the global settings window at the defaults' frame (an inclusive 400 x 240).
focus_window "$window"
xdotool key ctrl+p
wait_until 10 has_window_named "Global preferences" || fail "Ctrl+P opened no Global preferences"
global=$(window_named "Global preferences")
expect_geometry "$global" "50 50 401 241"
import -window root -crop 420x280+40+20 "$work/global.png" 2>/dev/null
# The period slider's bar runs along y 151 of the window; its left end is 0.01 s.
xdotool mousemove --window "$global" 24 151 click 1
wait_until 10 rate_at_least 10 || fail "the period slider at 0.01 s did not speed kezwatch up"
fast=$(samples_in 2)
[ "$fast" -ge $((slow * 3)) ] || fail "$fast samples in 2 s after the slider went to 0.01 s (before: $slow in 3 s)"
# "Cancel" puts the period back and closes the window.
xdotool mousemove --window "$global" 356 226 click 1
wait_until 10 eval '! has_window_named "Global preferences"' || fail "Cancel did not close the window"
wait_until 10 rate_at_most 5 || fail "kezwatch still hears the fast period after Cancel"
back=$(samples_in 3)
[ "$back" -le 22 ] || fail "$back samples in 3 s after Cancel: the period did not come back"

# A chart's "Preferences...": the first item of its menu.
read -r mx my mw mh <<<"$(window_geometry "$window")"
cx=$((mx + 150)) cy=$((my + 120))
open_menu_at "$cx" "$cy"
choose_item 111     # "Pause": the chart stands still
# The third chart ("CPUs (exp)"), between its neighbours' edges.
chart_area() { echo 360 18 $((mx + 6)) $((cy - 9)); }
chart_pixels() { screen_sum $(chart_area); }
wait_until 10 stands_still $(chart_area) || fail "the paused chart kept moving"
still=$(chart_pixels)
open_menu_at "$cx" "$cy"
choose_item 11      # "Preferences..."
wait_until 10 has_window_named "Chart preferences" || fail "Preferences... opened no Chart preferences"
prefs=$(window_named "Chart preferences")
# Four tabs, each some 100 pixels wide: a grey tab face at each, black past the fourth.
read -r px py pw ph <<<"$(steady_geometry "$prefs")"
grey_at() {
	import -window root -crop "1x1+$((px + $1))+$((py + 4))" txt:- 2>/dev/null \
		| grep -qE '#[89A-F][0-9A-F]'
}
wait_until 5 grey_at 350 || fail "the chart's window never drew its fourth tab"
import -window "$prefs" "$work/chart-prefs.png" 2>/dev/null
for x in 50 150 250 350; do
	grey_at "$x" || fail "no tab at $x: $(import -window root -crop "1x1+$((px + x))+$((py + 4))" txt:- 2>/dev/null | tail -1)"
done
[ "$(chart_pixels)" = "$still" ] || fail "the paused chart changed before anything was typed"
# The title field; End, then the old title erased and a new one typed, key by key.
xdotool mousemove --window "$prefs" 338 80 click 1
xdotool key End
for i in $(seq 1 30); do xdotool key BackSpace; done
xdotool type --delay 80 "Kez"
changed() { [ "$(chart_pixels)" != "$still" ]; }
wait_until 5 changed || fail "typing the title did not change the chart"
import -window root -crop 400x220+$((mx - 10))+$((my - 10)) "${KEZ_SHOTS:-$work}/typed-title.png" 2>/dev/null
# "Cancel": the old title comes back and the window closes.
cancel_chart_prefs "$prefs" "$pw" "$ph" "$still" "its title"

# Both windows moved and closed with the window manager's button, then a restart.
focus_window "$window"
xdotool key ctrl+p
wait_until 10 has_window_named "Global preferences" || fail "Ctrl+P did not reopen the window"
global=$(window_named "Global preferences")
xdotool windowmove "$global" 500 400
moved_from "$global" "50 50"
global_at=$(steady_geometry "$global")
wmctrl -i -c "$global"
wait_until 10 eval '! has_window_named "Global preferences"' || fail "the global window did not close"
open_menu_at "$cx" "$cy"
choose_item 11
wait_until 10 has_window_named "Chart preferences" || fail "Preferences... did not reopen"
prefs=$(window_named "Chart preferences")
first_at=$(steady_geometry "$prefs")
xdotool windowmove "$prefs" 120 380
moved_from "$prefs" "$(cut -d' ' -f1,2 <<<"$first_at")"
prefs_at=$(steady_geometry "$prefs")
wmctrl -i -c "$prefs"
wait_until 10 eval '! has_window_named "Chart preferences"' || fail "the chart's window did not close"
quit_kez
kill "$watch" 2>/dev/null || true
"$bin/kezdump" "$user" >"$work/user.txt" || fail "kezdump cannot read the user settings"
grep -q '"GlobalPrefsWindow"' "$work/user.txt" || fail "the global window was not stored"

start_kez_window
focus_window "$window"
xdotool key ctrl+p
wait_until 10 has_window_named "Global preferences" || fail "no global window after the restart"
expect_geometry "$(window_named "Global preferences")" "$global_at"
read -r mx my mw mh <<<"$(window_geometry "$window")"
cx=$((mx + 150)) cy=$((my + 120))
open_menu_at "$cx" "$cy"
choose_item 11
wait_until 10 has_window_named "Chart preferences" || fail "no chart window after the restart"
prefs=$(window_named "Chart preferences")
expect_geometry "$prefs" "$prefs_at"
# Moved again (clear of the main window, which Ctrl+Q is typed into) and left open at the
# quit: it reopens where it was.
xdotool windowmove "$prefs" 540 420
moved_from "$prefs" "$(cut -d' ' -f1,2 <<<"$prefs_at")"
open_at=$(steady_geometry "$prefs")
quit_kez
start_kez_window
read -r mx my mw mh <<<"$(window_geometry "$window")"
cx=$((mx + 150)) cy=$((my + 120))
open_menu_at "$cx" "$cy"
choose_item 11
wait_until 10 has_window_named "Chart preferences" || fail "no chart window after the second restart"
expect_geometry "$(window_named "Chart preferences")" "$open_at"
quit_kez
! grep -E 'AddressSanitizer|runtime error' "$work/kez.err" || fail "a sanitizer spoke"
echo "settings windows: ok"
