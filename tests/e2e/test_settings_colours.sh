#!/usr/bin/env bash
# The colours page as a new user meets it: a chart's "Preferences...", the "Colors" tab, a
# target chosen from its menu and a colour clicked in the picker recolour that part of the
# chart on screen at once; "Cancel" gives the chart its colours back.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"

kez_desktop
shots=${KEZ_SHOTS:-$work}
start_kez_window

viewable() { [ -n "$(window_named "$1")" ] && xwininfo -id "$(window_named "$1")" | grep -q IsViewable; }

# count_pixels AREA CONDITION: how many pixels of the screen's AREA (WxH+X+Y) meet the awk
# CONDITION on their red r, green g and blue b (0 to 255).
count_pixels() {
	import -window root -crop "$1" -depth 8 txt:- 2>/dev/null \
		| awk -F'[(),]' "NR > 1 { r = \$3; g = \$4; b = \$5; if ($2) n++ } END { print n + 0 }"
}
greens() { count_pixels "$1" 'g > 200 && r < 60 && b < 60'; }
# The chart's bright red pixels.
reds() { count_pixels "360x18+$((mx + 6))+$((cy - 9))" 'r > 200 && g < 60 && b < 60'; }
read -r mx my mw mh <<<"$(window_geometry "$window")"
cx=$((mx + 150)) cy=$((my + 120))
# chart_menu DY: the chart's menu, opened where the pointer is, and its item DY pixels down.
chart_menu() {
	open_menu_at "$cx" "$cy"
	choose_item "$1"
}
# "Pause" first: the chart stands still, so only the colour changes it.
chart_menu 111
# The third chart ("CPUs (exp)"), between its neighbours' edges.
chart_area() { echo 360 18 $((mx + 6)) $((cy - 9)); }
chart_pixels() { screen_sum $(chart_area); }
wait_until 10 stands_still $(chart_area) || fail "the paused chart kept moving"
still=$(chart_pixels)
import -window root -crop 400x220+$((mx - 10))+$((my - 10)) "$shots/colours-before.png" 2>/dev/null

chart_menu 11     # "Preferences..."
wait_until 10 viewable "Chart preferences" || fail "Preferences... opened no Chart preferences"
prefs=$(window_named "Chart preferences")
read -r px py pw ph <<<"$(window_geometry "$prefs")"
import -window root -crop "${pw}x${ph}+$px+$py" "$shots/general-page.png" 2>/dev/null
# The "Colors" tab: shown once the picker's rows of bright green are on screen.
xdotool mousemove --window "$prefs" 150 12 click 1
picker_shown() { [ "$(greens "250x60+$((px + 8))+$((py + 30))")" -gt 50 ]; }
wait_until 5 picker_shown || fail "the Colors tab did not show the picker"
import -window root -crop "${pw}x${ph}+$px+$py" "$shots/colours-page.png" 2>/dev/null
[ "$(reds)" -eq 0 ] || fail "the chart shows $(reds) red pixels before any colour was picked"

# Target: "Background", the third item of the menu that opens below the field.
item_area() { screen_sum 80 14 $((px + 100)) $((py + 203)); }
closed_menu=$(item_area)
xdotool mousemove --window "$prefs" 125 146 click 1
menu_shown() { [ "$(item_area)" != "$closed_menu" ]; }
wait_until 5 menu_shown || fail "the target menu did not open"
import -window root -crop "${pw}x$((ph + 100))+$px+$py" "$shots/colours-menu.png" 2>/dev/null
xdotool mousemove --window "$prefs" 138 210 click 1
wait_until 5 eval '! menu_shown' || fail "the target menu did not close"
# A bright red from the right end of the picker's red row.
xdotool mousemove --window "$prefs" 255 44 click 1
recoloured() { [ "$(reds)" -gt 2000 ]; }
wait_until 5 recoloured || fail "picking red for the background left $(reds) red pixels in the chart"
import -window root -crop 400x220+$((mx - 10))+$((my - 10)) "$shots/colours-picked.png" 2>/dev/null
import -window root -crop "${pw}x${ph}+$px+$py" "$shots/colours-page-picked.png" 2>/dev/null
# "Cancel": the chart's own colours come back, pixel for pixel.
cancel_chart_prefs "$prefs" "$pw" "$ph" "$still" "its colours"
stop_kez_with_sigterm "$pid"
pid=
! grep -E 'AddressSanitizer|runtime error' "$work/kez.err" || fail "a sanitizer spoke"
echo "colours page: ok"
