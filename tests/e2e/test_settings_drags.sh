#!/usr/bin/env bash
# Carrying settings between charts by dragging, as a user does: a source dragged from a
# chart's source list onto another chart is added there; the "General" tab dragged out of the
# settings window onto another chart gives it this chart's general settings (its title), and
# a tab dragged with the right button gives all the pages' settings (title and sources).
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"

kez_desktop
user=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user
start_kez_window
read -r mx my _ <<<"$(window_geometry "$window")"
# The six default charts' middles, top to bottom, and a point left of their texts.
chart_y() { echo $((my + 32 + 26 * $1)); }
chart_x=$((mx + 40))
# drag BUTTON FROMX FROMY TOX TOY [UP]: pressed, moved UP pixels straight up first (a tab
# leaves through the tab row), then there in steps like a hand, released. The pauses are a
# hand's pacing, not waits for a result: what the drops did is read from the settings at quit.
drag() {
	local button=$1 x0=$2 y0=$3 x1=$4 y1=$5 up=${6:-0} step
	xdotool mousemove "$x0" "$y0" mousedown "$button"
	if [ "$up" -gt 0 ]; then
		xdotool mousemove "$x0" $((y0 - up / 2))
		sleep 0.05
		y0=$((y0 - up))
		xdotool mousemove "$x0" "$y0"
		sleep 0.05
	fi
	for step in 1 2 3 4 5 6 7 8; do
		xdotool mousemove $((x0 + (x1 - x0) * step / 8)) $((y0 + (y1 - y0) * step / 8))
		sleep 0.05
	done
	sleep 0.2
	xdotool mouseup "$button"
	sleep 0.5
}

# The third chart's ("CPUs (exp)") settings window, from its menu's first item.
open_menu_at "$chart_x" "$(chart_y 3)"
choose_item 11
wait_until 10 has_window_named "Chart preferences" || fail "Preferences... opened no window"
prefs=$(window_named "Chart preferences")
read -r px py _ <<<"$(steady_geometry "$prefs")"
xdotool windowmove "$prefs" 480 300
moved_from "$prefs" "$px $py"
read -r px py _ <<<"$(steady_geometry "$prefs")"

# A row of the Sources page's first four ("All CPUs", as it is or averaged) onto the sixth
# chart ("Global resources"), which has no such source. The page shows once the window's
# middle is no longer the General page's.
page=$(screen_sum 200 100 $((px + 20)) $((py + 40)))
xdotool mousemove --window "$prefs" 250 12 click 1
wait_until 5 changes_from "$page" 200 100 $((px + 20)) $((py + 40)) || fail "the Sources tab did not open its page"
drag 1 $((px + 60)) $((py + 52)) "$chart_x" "$(chart_y 6)"
# The "General" tab, out of the window upward, onto the first chart ("CPUs peek").
drag 1 $((px + 50)) $((py + 12)) "$chart_x" "$(chart_y 1)" 40
# Any tab with the right button: every page's settings, onto the fifth ("Free horsepower").
drag 3 $((px + 150)) $((py + 12)) "$chart_x" "$(chart_y 5)" 40

focus_window "$window"
xdotool key ctrl+q
not_running() { ! kill -0 "$pid" 2>/dev/null; }
wait_until 10 not_running || fail "Kez did not quit"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "Kez exited with $status"
"$bin/kezdump" "$user" >"$work/user.txt" || fail "kezdump cannot read the user settings"
# Each chart's title and its sources' targets (the value's source first), one line a chart.
awk '/"Title" CSTR/ {if (n) print line; n++; line=$0; sub(/.*CSTR /, "", line)}
	/"Target" LONG/ {line=line " " $3} END {print line}' "$work/user.txt" >"$work/charts.txt"
chart() { sed -n "${1}p" "$work/charts.txt"; }
[[ $(chart 6) == '"Global resources" '*' 2051' ]] || { cat "$work/charts.txt"; fail "the dropped source is not the sixth chart's last: $(chart 6)"; }
[[ $(chart 1) == '"CPUs (exp)" 2051 2051' ]] || { cat "$work/charts.txt"; fail "the General tab did not give the first chart its title: $(chart 1)"; }
[[ $(chart 5) == '"CPUs (exp)" 2051 2051' ]] || { cat "$work/charts.txt"; fail "the right-button drag did not carry every page: $(chart 5)"; }
! grep -E 'AddressSanitizer|runtime error' "$work/kez.err" || fail "a sanitizer spoke"
echo "settings drags: ok"
