#!/usr/bin/env bash
# The clipboard and the PRIMARY selection between a kit text field and other X11 programs
# (xclip, and tests/xdnd/XdndPeer.cpp), as a user meets them: Ctrl+V pastes what another
# program copied, Ctrl+C hands the field's selection to it, a selection is PRIMARY at once,
# a middle click pastes PRIMARY where it lands, and a program that holds the clipboard but
# never answers costs a paste, not the field.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gallery_lib.sh"
command -v xclip >/dev/null || { echo "xclip is not installed"; exit 77; }

use_private_folders
trap 'kill -KILL "${gallery_pid:-}" "${peer_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

start_gallery

# clip SELECTION: what SELECTION holds now, as another program reads it.
clip() {
	timeout 5 xclip -o -selection "$1" 2>/dev/null
}
clip_is() {
	[ "$(clip "$1")" = "$2" ]
}

read -r l t r b <<<"$(frame_of name)"
end_x=$((r - 4)) y=$(((t + b) / 2))
xdotool mousemove "$end_x" "$y" click 1

# Another program's copy, pasted. xclip takes the selection from its background process:
# the paste waits until it holds it, as a user's paste comes after the copy.
printf 'from xclip' | xclip -selection clipboard
wait_until 5 clip_is clipboard 'from xclip' || fail "xclip never held the clipboard"
mark
xdotool key ctrl+v
expect "msg txtm name value=0 text=from xclip"

# The field's selection is PRIMARY as soon as it is made; Ctrl+C puts it on the clipboard.
xdotool type '!'
xdotool key ctrl+shift+a   # the Edit menu's "Select all"
wait_until 5 clip_is primary 'from xclip!' || fail "the selection is not PRIMARY: '$(clip primary)'"
xdotool key ctrl+c
wait_until 5 clip_is clipboard 'from xclip!' || fail "Ctrl+C did not reach the clipboard: '$(clip clipboard)'"

# A middle click pastes PRIMARY where it lands (here at the end), not the clipboard.
printf ' mid' | xclip -selection primary
wait_until 5 clip_is primary ' mid' || fail "xclip never held PRIMARY"
mark
xdotool mousemove "$end_x" "$y" click 2
expect "msg txtm name value=0 text=from xclip! mid"

# A holder that never answers: the paste gives up, the field goes on taking keys.
"$bin/xdnd-peer" hold-clipboard >"$work/peer" 2>&1 &
peer_pid=$!
wait_until 10 grep -qx ready "$work/peer" || fail "the peer never took the clipboard"
mark
started=$(date +%s%N)
xdotool key ctrl+v
xdotool type 'z'
expect "msg txtm name value=0 text=from xclip! midz"
waited=$((($(date +%s%N) - started) / 1000000))
[ "$waited" -lt 4000 ] || fail "a paste from a silent holder took ${waited} ms"
kill -0 "$gallery_pid" || fail "the gallery died"
grep -q "ERROR\|runtime error" "$work/gallery.err" && fail "a sanitizer complained"
echo "ok (a silent holder cost ${waited} ms)"
