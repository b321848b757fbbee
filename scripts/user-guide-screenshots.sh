#!/usr/bin/env bash
# Takes the user guide's screenshots of a chart's settings window for docs/ (docs/user-guide.md
# shows them): "Chart preferences" of the third default chart ("CPUs (exp)") on each of its four
# pages, in the window manager's frame as a user sees it. Runs Kez on fresh settings under a
# private X server with a window manager.
#
#   scripts/user-guide-screenshots.sh BIN_DIR [OUT_DIR]      (OUT_DIR defaults to docs/)
set -euo pipefail
bin=$1
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/docs}
. "$root/tests/e2e/lib.sh"

kez_desktop
start_kez_window
read -r mx my _ <<<"$(window_geometry "$window")"
open_menu_at $((mx + 150)) $((my + 120))
choose_item 11   # "Preferences..."
wait_until 10 has_window_named "Chart preferences" || fail "Preferences... opened no Chart preferences"
prefs=$(window_named "Chart preferences")
read -r px py _ <<<"$(steady_geometry "$prefs")"
# Out of the way of the pointer, which stays over the main window.
xdotool mousemove $((mx + 10)) $((my + 10))

# The page's middle, as a checksum: it changes when another page shows.
page_sum() { screen_sum 200 100 $((px + 20)) $((py + 60)); }
grey_at() {
	import -window root -crop "1x1+$((px + $1))+$((py + 4))" txt:- 2>/dev/null \
		| grep -qE '#[89A-F][0-9A-F]'
}
wait_until 5 grey_at 350 || fail "the window never drew its tabs"
# Each tab is some 100 pixels wide, from the left edge.
tab=0
for page in general colors sources sysinfo; do
	if [ "$tab" -gt 0 ]; then
		before=$(page_sum)
		xdotool mousemove --window "$prefs" $((50 + 100 * tab)) 12 click 1
		wait_until 5 changes_from "$before" 200 100 $((px + 20)) $((py + 60)) \
			|| fail "the $page tab did not show its page"
		xdotool mousemove $((mx + 10)) $((my + 10))
	fi
	# Drawn pixels reach the screen a frame after the page changes: wait until they stand.
	still=
	standing() { local now; now=$(page_sum); [ "$now" = "$still" ] && return 0; still=$now; return 1; }
	wait_until 5 standing || fail "the $page page never stood still"
	import -frame -window "$prefs" "$out/user-guide-chart-prefs-$page.png" 2>/dev/null
	tab=$((tab + 1))
done
stop_kez_with_sigterm "$pid"
pid=
echo "screenshots in $out"
