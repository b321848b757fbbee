#!/usr/bin/env bash
# Takes the gallery's screenshots for docs/ (docs/gallery.md shows them): one per page, and
# the File menu open with its radio submenu, and a pop-up menu with its submenu. Runs
# kit-gallery under a private X server.
#
#   scripts/gallery-screenshots.sh BIN_DIR [OUT_DIR]      (OUT_DIR defaults to docs/)
set -euo pipefail
bin=$1
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/docs}
. "$root/tests/e2e/lib.sh"
. "$root/tests/e2e/gallery_lib.sh"

use_private_folders
trap 'kill "${gallery_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_gallery

# The window's own pixels; menus are windows of their own, so those shots come from the
# screen, cut to the window's frame.
shoot_window() {
	import -window "$gallery_window" "$out/gallery-$1.png"
}
shoot_screen() {
	local l t r b
	read -r l t r b <<<"$(frame_of window)"
	import -window root -crop "$((r - l + 1))x$((b - t + 1))+$l+$t" +repage "$out/gallery-$1.png"
}
# The last drawing reaches the screen once the gallery has handled everything sent so far:
# a click on an empty spot of the page answers nothing, so wait for a line printed after it.
settle() {
	mark
	xdotool key ctrl+shift+a
	expect "msg edit Select-all value=4"
}

# A text control with the focus and a caret, and a check box pressed once, as in use.
click name
xdotool type --delay 30 'Kez'
settle
shoot_window controls

# Each page as it first shows; the list with a row selected.
for page in Colours Menus Lists; do
	mark
	click "tab-$page"
	expect "attached $page"
	if [ "$page" = Lists ]; then
		read -r left top _ _ <<<"$(frame_of outline)"
		xdotool mousemove $((left + 60)) $((top + 5 + 19 * 5)) click 1
	fi
	settle
	shoot_window "$(tr A-Z a-z <<<"$page")"
done

click_and_wait_open title-File File
hover_and_wait_open item-Speed Speed
sleep 0.3   # the submenu's first frame reaches the screen after its window maps
shoot_screen menu-open
xdotool key Escape Escape

# The synchronous pop-up of the Menus page with its submenu.
mark
click tab-Menus
expect "attached Menus"
click_and_wait_open sync-area context 3
hover_and_wait_open item-Send-to Send-to
sleep 0.3
shoot_screen popup-open
xdotool key Escape Escape
echo "screenshots in $out"
