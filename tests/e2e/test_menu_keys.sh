#!/usr/bin/env bash
# Menus as a keyboard user meets them, under a real window manager: the gallery's pop-up
# ("Copy", "Paste", "Remove" disabled, a separator, "Send to" > "Shelf", "Printer") opened with
# the secondary button is walked with the arrows, its submenu opened with Right and left with
# Left, an item chosen with Return, and Escape closes one level at a time; a short click on the
# desktop closes it too. The menu windows are the program's own: override-redirect, never
# framed by the window manager, and the keys reach them while the gallery's window keeps the
# focus. MENU_SCREENSHOT=FILE keeps a screenshot of the open menu and its submenu.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gallery_lib.sh"

use_private_folders
trap 'kill "${gallery_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_gallery
mark
click tab-Menus
expect "attached Menus"

menu_window() {
	xdotool search --onlyvisible --name "^${1//-/.}\$" 2>/dev/null | head -n 1
}

# unmanaged MENU: the menu's window is override-redirect and a child of the root itself (a
# window manager's frame would be its parent otherwise).
unmanaged() {
	local id info
	id=$(menu_window "$1")
	[ -n "$id" ] || fail "no window for menu $1"
	info=$(xwininfo -id "$id")
	grep -q "Override Redirect State: yes" <<<"$info" || { echo "$info" >&2; fail "menu $1 is managed"; }
	xwininfo -children -id "$id" | grep -q "Parent window id: .*(the root window)" \
		|| fail "menu $1 was reparented into a frame"
	xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU \
		|| fail "menu $1 does not say it is a menu"
}

menu_gone() {
	[ -z "$(menu_window "$1")" ]
}

# Down over the disabled item and the separator to "Send to", Right into its submenu, Down to
# "Printer", Return.
pause_clicks
click_and_wait_open sync-area context 3
unmanaged context
mark
xdotool key Down Down Down Right
expect_menu Send-to
unmanaged Send-to
[ "$(xdotool getactivewindow)" = "$gallery_window" ] || fail "a menu took the focus"
xdotool key Down
sleep 0.3
[ -z "${MENU_SCREENSHOT:-}" ] || import -window root "$MENU_SCREENSHOT" 2>/dev/null
mark
xdotool key Return
expect "sync-go returned Printer"
wait_until 5 menu_gone context || fail "the menu stayed open"

# Up from nothing starts at the bottom ("Send to"); Right opens it, Left closes it again,
# Up then goes to "Paste", Return chooses it.
pause_clicks
click_and_wait_open sync-area context 3
mark
xdotool key Up Right
expect_menu Send-to
xdotool key Left
wait_until 5 menu_gone Send-to || fail "Left left the submenu open"
mark
xdotool key Up Return
expect "sync-go returned Paste"

# Escape closes the submenu first, then the menu, choosing nothing.
pause_clicks
click_and_wait_open sync-area context 3
xdotool key Up Right
expect_menu Send-to
xdotool key Escape
wait_until 5 menu_gone Send-to || fail "Escape left the submenu open"
menu_gone context && fail "one Escape closed both menus"
mark
xdotool key Escape
expect "sync-go returned nothing"

# A click on the desktop closes the menu, however short it is: the press and the release of a
# touchpad's tap come as close together as xdotool's.
pause_clicks
click_and_wait_open sync-area context 3
mark
xdotool mousemove 1018 762 click 1
expect "sync-go returned nothing"
wait_until 5 menu_gone context || fail "a short click on the desktop left the menu open"

# With the menus closed the keys are the window's again: the bar's shortcut works.
mark
xdotool key ctrl+a
expect "msg abou About value=0"
echo "ok"
