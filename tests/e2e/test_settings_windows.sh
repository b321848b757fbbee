#!/usr/bin/env bash
# The settings windows as a new user meets them: Ctrl+P opens "Global preferences" where the
# defaults say, and its period slider changes how often kezwatch hears a sample; "Cancel"
# puts the period back. A chart's "Preferences..." opens "Chart preferences" with its four
# pages; typing a title changes the chart on screen as it is typed, and "Cancel" puts it
# back. Both windows, moved and closed, reopen where they were after a restart.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"

use_private_folders
trap 'kill "${pid:-}" "${watch:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
user=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user
start_xvfb 1024x768
start_wm

start_kez() {
	"$bin/kez" 2>>"$work/kez.err" &
	pid=$!
	wait_until 20 has_kez_window || fail "no Kez window appeared"
	window=$(kez_window)
	wait_until 20 handles_sigterm "$pid" || fail "Kez never got ready"
}
not_running() { ! kill -0 "$pid" 2>/dev/null; }
# focus_main: a click on the empty end of the menu bar gives the main window the keys.
focus_main() {
	xdotool mousemove --window "$window" 300 8 click 1
	sleep 0.3
}
quit_kez() {
	focus_main
	xdotool key ctrl+q
	wait_until 10 not_running || fail "Kez did not quit"
	local status=0
	wait "$pid" || status=$?
	pid=
	[ "$status" -eq 0 ] || fail "Kez exited with $status"
}
named() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1; }
has_named() { [ -n "$(named "$1")" ]; }
# geometry ID: the content area as "X Y WIDTH HEIGHT".
geometry() {
	xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
		/Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
has_geometry() { [ "$(geometry "$1")" = "$2" ]; }
expect_geometry() {
	wait_until 5 has_geometry "$1" "$2" || fail "window $1 is at $(geometry "$1"), not $2"
}
# samples_in SECONDS: how many samples kezwatch printed in that time.
samples_in() {
	local before after
	before=$(wc -l <"$work/watch.out")
	sleep "$1"
	after=$(wc -l <"$work/watch.out")
	echo $((after - before))
}
# Pixels of the screen rectangle W H X Y, as a checksum.
pixels() { import -window root -crop "${1}x${2}+${3}+${4}" rgb:- 2>/dev/null | md5sum; }

start_kez
wait_until 30 kez_serves "$bin" || fail "Kez never served a sample"
"$bin/kezwatch" >"$work/watch.out" 2>/dev/null &
watch=$!
# The defaults' period, 0.18 s: about five samples a second.
slow=$(samples_in 3)
[ "$slow" -ge 8 ] && [ "$slow" -le 22 ] || fail "$slow samples in 3 s at the default period"

# Ctrl+P: the global settings window at the defaults' frame (an inclusive 400 x 240).
focus_main
xdotool key ctrl+p
wait_until 10 has_named "Global preferences" || fail "Ctrl+P opened no Global preferences"
global=$(named "Global preferences")
expect_geometry "$global" "50 50 401 241"
import -window root -crop 420x280+40+20 "$work/global.png" 2>/dev/null
# The period slider's bar runs along y 151 of the window; its left end is 0.01 s.
xdotool mousemove --window "$global" 24 151 click 1
sleep 0.5
fast=$(samples_in 2)
[ "$fast" -ge $((slow * 3)) ] || fail "$fast samples in 2 s after the slider went to 0.01 s (before: $slow in 3 s)"
# "Cancel" puts the period back and closes the window.
xdotool mousemove --window "$global" 356 226 click 1
wait_until 10 eval '! has_named "Global preferences"' || fail "Cancel did not close the window"
sleep 0.5
back=$(samples_in 3)
[ "$back" -le 22 ] || fail "$back samples in 3 s after Cancel: the period did not come back"

# A chart's "Preferences...": the first item of its menu.
read -r mx my mw mh <<<"$(geometry "$window")"
cx=$((mx + 150)) cy=$((my + 120))
xdotool mousemove "$cx" "$cy" click 3
sleep 0.5
xdotool mousemove $((cx + 40)) $((cy + 111)) click 1    # "Pause": the chart stands still
sleep 0.5
# The third chart ("CPUs (exp)"), between its neighbours' edges.
chart_pixels() { pixels 360 18 $((mx + 6)) $((cy - 9)); }
still=$(chart_pixels)
xdotool mousemove "$cx" "$cy" click 3
sleep 0.5
xdotool mousemove $((cx + 40)) $((cy + 11)) click 1     # "Preferences..."
wait_until 10 has_named "Chart preferences" || fail "Preferences... opened no Chart preferences"
prefs=$(named "Chart preferences")
sleep 0.5
import -window "$prefs" "$work/chart-prefs.png" 2>/dev/null
# Four tabs, each some 100 pixels wide: a grey tab face at each, black past the fourth.
read -r px py pw ph <<<"$(geometry "$prefs")"
grey_at() {
	import -window root -crop "1x1+$((px + $1))+$((py + 4))" txt:- 2>/dev/null \
		| grep -qE '#[89A-F][0-9A-F]'
}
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
xdotool mousemove --window "$prefs" 392 266 click 1
wait_until 10 eval '! has_named "Chart preferences"' || fail "Cancel did not close the chart's window"
restored() { [ "$(chart_pixels)" = "$still" ]; }
wait_until 5 restored || fail "Cancel did not put the chart's title back"

# Both windows moved and closed with the window manager's button, then a restart.
focus_main
xdotool key ctrl+p
wait_until 10 has_named "Global preferences" || fail "Ctrl+P did not reopen the window"
global=$(named "Global preferences")
xdotool windowmove "$global" 500 400
moved() { [ "$(geometry "$1" | cut -d' ' -f1,2)" != "$2" ]; }
wait_until 5 moved "$global" "50 50" || fail "the global window did not move"
sleep 0.3
global_at=$(geometry "$global")
wmctrl -i -c "$global"
wait_until 10 eval '! has_named "Global preferences"' || fail "the global window did not close"
xdotool mousemove "$cx" "$cy" click 3
sleep 0.5
xdotool mousemove $((cx + 40)) $((cy + 11)) click 1
wait_until 10 has_named "Chart preferences" || fail "Preferences... did not reopen"
prefs=$(named "Chart preferences")
first_at=$(geometry "$prefs")
xdotool windowmove "$prefs" 120 380
wait_until 5 moved "$prefs" "$(cut -d' ' -f1,2 <<<"$first_at")" || fail "the chart's window did not move"
sleep 0.3
prefs_at=$(geometry "$prefs")
wmctrl -i -c "$prefs"
wait_until 10 eval '! has_named "Chart preferences"' || fail "the chart's window did not close"
quit_kez
kill "$watch" 2>/dev/null || true
"$bin/kezdump" "$user" >"$work/user.txt" || fail "kezdump cannot read the user settings"
grep -q '"GlobalPrefsWindow"' "$work/user.txt" || fail "the global window was not stored"

start_kez
focus_main
xdotool key ctrl+p
wait_until 10 has_named "Global preferences" || fail "no global window after the restart"
expect_geometry "$(named "Global preferences")" "$global_at"
read -r mx my mw mh <<<"$(geometry "$window")"
cx=$((mx + 150)) cy=$((my + 120))
xdotool mousemove "$cx" "$cy" click 3
sleep 0.5
xdotool mousemove $((cx + 40)) $((cy + 11)) click 1
wait_until 10 has_named "Chart preferences" || fail "no chart window after the restart"
expect_geometry "$(named "Chart preferences")" "$prefs_at"
quit_kez
! grep -E 'AddressSanitizer|runtime error' "$work/kez.err" || fail "a sanitizer spoke"
echo "settings windows: ok"
