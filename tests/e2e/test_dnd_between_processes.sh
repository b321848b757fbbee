#!/usr/bin/env bash
# Drag and drop between two kit processes under a window manager: a drag from the source
# probe's window onto the target probe's view delivers the whole message, dropped at the
# pointer in screen coordinates; a drag released over the bare desktop delivers nothing, and
# both processes carry on.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"

use_private_folders
trap 'kill "${source_pid:-}" "${target_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

start_xvfb
start_wm

"$bin/kit-dnd-probe" target >"$work/target" 2>&1 &
target_pid=$!
"$bin/kit-dnd-probe" source >"$work/source" 2>&1 &
source_pid=$!

viewable() {
	local id
	id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
	[ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable
}
wait_until 20 viewable "dnd source" || fail "no source window"
wait_until 20 viewable "dnd target" || fail "no target window"

# origin NAME: the content's left-top on the screen, as "X Y".
origin() {
	local info
	info=$(xwininfo -id "$(xdotool search --name "^$1\$" | head -n 1)")
	echo "$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")" \
		"$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")"
}
read -r sx sy < <(origin "dnd source")
read -r tx ty < <(origin "dnd target")

count() {
	grep -c -- "$2" "$work/$1" || true
}
has_count() {
	[ "$(count "$1" "$2")" -ge "$3" ]
}

# drag FROM_X FROM_Y TO_X TO_Y [SHOT]: press, move there in steps, (screenshot), release.
drag() {
	local fx=$1 fy=$2 to_x=$3 to_y=$4 shot=${5:-} started
	started=$(count source "drag started")
	xdotool mousemove "$fx" "$fy"
	xdotool mousedown 1
	wait_until 10 has_count source "drag started" $((started + 1)) || fail "no drag began"
	for step in 1 2 3 4 5 6 7 8; do
		xdotool mousemove $((fx + (to_x - fx) * step / 8)) $((fy + (to_y - fy) * step / 8))
		sleep 0.05   # pacing like a hand, not a wait for a result
	done
	if [ -n "$shot" ]; then
		import -window root "$shot" 2>/dev/null || true
	fi
	xdotool mouseup 1
}

# The first drag, onto the middle of the target view.
drop_x=$((tx + 100)) drop_y=$((ty + 75))
drag $((sx + 50)) $((sy + 40)) "$drop_x" "$drop_y" "${DND_SCREENSHOT:-}"
wait_until 10 has_count target "^drop " 1 || { cat "$work/target"; fail "nothing was dropped"; }
line=$(grep "^drop " "$work/target" | head -n 1)
expected="drop what=prob text=hello from the source number=42 bytes=4000 point=$drop_x,$drop_y offset=20,10 remote=1"
[ "$line" = "$expected" ] || fail "the drop was '$line', expected '$expected'"
grep -q "^enter$" "$work/target" || fail "the target view did not see the drag enter"
wait_until 10 has_count source "reply thnx" 1 || fail "the target's reply did not reach the source"
wait_until 10 has_count source "mouse up" 1 || fail "the source did not hear the release"

# Released over the bare desktop: nothing arrives. A third drag onto the target is the
# barrier: a stray drop would arrive before its drop.
drag $((sx + 50)) $((sy + 40)) 900 700
wait_until 10 has_count source "mouse up" 2 || fail "the source did not hear the second release"
drag $((sx + 60)) $((sy + 50)) "$drop_x" "$drop_y"
wait_until 10 has_count target "^drop " 2 || fail "the third drag was not dropped"
[ "$(count target "^drop ")" -eq 2 ] || { cat "$work/target"; fail "a drop over nothing arrived"; }
kill -0 "$source_pid" 2>/dev/null || fail "the source died"
kill -0 "$target_pid" 2>/dev/null || fail "the target died"
grep -q "ERROR\|runtime error" "$work/source" "$work/target" && fail "a sanitizer complained"
echo "ok"
