#!/usr/bin/env bash
# The gallery's menus, driven like a person would: a menu bar's submenu opens and its item
# fires, a radio mark moves, the bar's shortcuts work, a menu field shows and sends the
# chosen item, and a pop-up menu returns its choice when opened synchronously (or nothing when
# dismissed) and delivers the item's message when opened asynchronously.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gallery_lib.sh"

use_private_folders
trap 'kill "${gallery_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_gallery

# File > Speed is a radio submenu: hovering opens it, a click moves the mark.
click_and_wait_open title-File File
hover_and_wait_open item-Speed Speed
mark
click item-Fast
expect_lines "^msg\|^marked" "msg sped Fast value=2
marked Speed Fast"
click_and_wait_open title-File File
hover_and_wait_open item-Speed Speed
mark
click item-Slow
expect_lines "^msg\|^marked" "msg sped Slow value=0
marked Speed Slow"

# Another submenu, and an item of it.
click_and_wait_open title-File File
hover_and_wait_open item-Open-recent Open-recent
mark
click item-samples.db
expect "msg rcnt samples.db value=1"

# The bar's shortcuts, with no menu open.
mark
xdotool key ctrl+a ctrl+shift+a
expect_lines "^msg" "msg abou About value=0
msg edit Select-all value=4"

# A menu field: its menu opens under the button and the chosen item is sent.
mark
click tab-Menus
expect_lines "tached" "detached Controls
attached Menus"
click_and_wait_open size-button size-menu
mark
click item-Large
expect "msg mfld Large value=2"

# Synchronous pop-up: Go returns the chosen item, sends nothing; Escape dismisses it.
pause_clicks
click_and_wait_open sync-area context 3
mark
click item-Paste
expect "sync-go returned Paste"
pause_clicks
click_and_wait_open sync-area context 3
mark
xdotool key Escape
expect "sync-go returned nothing"
saw "msg edit Paste value=1" && fail "the synchronous pop-up sent its item's message"

# Asynchronous pop-up: Go returns at once, the chosen item's message arrives later.
pause_clicks
click_and_wait_open async-area actions
mark
click item-Rename
expect "async Rename"

# The window manager's close button quits.
mark
wmctrl -i -c "$gallery_window"
expect "quit"
wait_for_gallery_exit
echo "ok"
