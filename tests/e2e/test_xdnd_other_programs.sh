#!/usr/bin/env bash
# Drag and drop between kit programs and another X11 program (tests/xdnd/XdndPeer.cpp, plain
# Xlib), as a user meets it: text dragged from that program onto a kit text field goes in
# there; a colour it drags arrives as the kit's colour drop; on a chart of Kez's main window,
# text on the title becomes the title and a colour the background; Kez's About e-mail dragged
# onto it arrives there as text; and a peer that misbehaves in every way it can leaves the kit
# program answering the next drop at once.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gallery_lib.sh"

use_private_folders
trap 'kill -KILL "${pid:-}" "${gallery_pid:-}" "${peer_pid:-}" "${probe_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

start_gallery

# peer ARGS...: one drag from the peer (it ends by itself); its lines go to $work/peer.
peer() {
	timeout 20 "$bin/xdnd-peer" "$@" >"$work/peer" 2>&1 || fail "xdnd-peer $* failed: $(cat "$work/peer")"
}

# Text onto the gallery's empty "Name:" field: the field takes it where it lands (later
# drops land at its right end, after the text).
read -r l t r b <<<"$(frame_of name)"
x=$((r - 4)) y=$(((t + b) / 2))
mark
peer text "$x" "$y" "dropped from X"
expect "msg txtm name value=0 text=dropped from X"
grep -qx "finished accepted=1" "$work/peer" || fail "the peer did not hear the drop was taken: $(cat "$work/peer")"

# Old programs offer only STRING, in ISO 8859-1: "café" arrives in UTF-8.
mark
peer text "$x" "$y" "$(printf ' caf\xe9')" STRING
expect "msg txtm name value=0 text=dropped from X café"

# A hostile peer, then a good drop that must go through at once.
timeout 60 "$bin/xdnd-peer" hostile "$x" "$y" >"$work/hostile" 2>&1 \
	|| fail "the hostile peer failed: $(cat "$work/hostile")"
# The huge answer, the endless one and the unanswered one are each refused, the last once
# Kez stops waiting for it.
[ "$(grep -c "finished accepted=0" "$work/hostile")" -eq 3 ] || { cat "$work/hostile"; fail "a hostile drop was not refused"; }
mark
peer text "$x" "$y" "!"
expect "msg txtm name value=0 text=dropped from X café!"
kill -0 "$gallery_pid" || fail "the gallery died"

# A colour, onto a kit window that prints what it gets.
"$bin/kit-dnd-probe" target >"$work/probe" 2>&1 &
probe_pid=$!
probe_ready() { grep -qx ready "$work/probe" && xdotool search --name '^dnd target$' >/dev/null 2>&1; }
wait_until 20 probe_ready || fail "no probe window"
probe_viewable() { xwininfo -id "$(xdotool search --name '^dnd target$' | head -n 1)" | grep -q IsViewable; }
wait_until 10 probe_viewable || fail "the probe window is not shown"
info=$(xwininfo -id "$(xdotool search --name '^dnd target$' | head -n 1)")
px=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
py=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
peer color $((px + 50)) $((py + 40)) 10 200 30 128
wait_until 5 grep -q "^data color=" "$work/probe" || { cat "$work/probe"; fail "no colour arrived"; }
grep -qx "data color=10,200,30,128" "$work/probe" || { cat "$work/probe"; fail "the wrong colour arrived"; }
grep -q "^drop what=PSTE .* point=$((px + 50)),$((py + 40)) " "$work/probe" || { cat "$work/probe"; fail "the colour drop is not a B_PASTE at the drop point"; }
kill "$probe_pid"

# Kez's About e-mail dragged onto the peer's window arrives there as text.
# peer_shown LOG: the peer printed "ready" and the window manager has mapped its window.
peer_shown() {
	grep -qx ready "$1" || return 1
	local id
	id=$(xdotool search --name '^xdnd peer$' 2>/dev/null | head -n 1)
	[ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable
}
"$bin/xdnd-peer" target >"$work/target" 2>&1 &
peer_pid=$!
wait_until 10 peer_shown "$work/target" || fail "the peer's window never got ready"
# stop_peer: ends the peer and waits until its window is gone from the screen.
stop_peer() {
	kill "$peer_pid"
	wait "$peer_pid" 2>/dev/null || true
	wait_until 5 peer_gone || fail "the peer's window stayed"
}
peer_gone() {
	[ -z "$(xdotool search --name '^xdnd peer$' 2>/dev/null)" ]
}
"$bin/kez" 2>"$work/kez.err" &
pid=$!
wait_until 20 handles_sigterm "$pid" || fail "Kez never got ready"
wait_until 20 has_kez_window || fail "no Kez window appeared"
# Onto the first chart of the main window: text on its title becomes the title, a colour on
# its bare background becomes the background (the settings after quitting show both).
info=$(xwininfo -id "$(kez_window)")
kx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
ky=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
# Its title, "CPUs peek", is drawn from (40, 60) of the content; the value at the right.
peer text $((kx + 80)) $((ky + 58)) "Dropped title"
grep -qx "finished accepted=1" "$work/peer" || fail "Kez did not take the title: $(cat "$work/peer")"
peer color $((kx + 250)) $((ky + 62)) 200 40 40
grep -qx "finished accepted=1" "$work/peer" || fail "Kez did not take the colour: $(cat "$work/peer")"
[ -z "${XDND_SCREENSHOT:-}" ] || import -window root "$XDND_SCREENSHOT" 2>/dev/null

xdotool windowactivate --sync "$(kez_window)" key ctrl+a
about_window() { xdotool search --name '^About Kez$' 2>/dev/null | head -n 1; }
about_viewable() { [ -n "$(about_window)" ] && xwininfo -id "$(about_window)" | grep -q IsViewable; }
wait_until 10 about_viewable || fail "Ctrl+A opened no About window"
xdotool windowmove --sync "$(about_window)" 100 100
info=$(xwininfo -id "$(about_window)")
ax=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
ay=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
aw=$(awk '/Width:/ {print $2}' <<<"$info")
# The e-mail's box is centred, 134 pixels down the window; the peer sits at (600, 400).
email_x=$((ax + aw / 2)) email_y=$((ay + 134)) drop_x=700 drop_y=470
drag_email() {
	xdotool mousemove "$email_x" "$email_y" mousedown 1
	for step in 1 2 3 4 5 6 7 8 9 10; do
		xdotool mousemove $((email_x + (drop_x - email_x) * step / 10)) $((email_y + (drop_y - email_y) * step / 10))
		sleep 0.05   # pacing like a hand, not a wait for a result
	done
	xdotool mouseup 1
}
drag_email
wait_until 10 grep -q "^drop " "$work/target" || { cat "$work/target"; fail "nothing reached the other program"; }
grep -qx "drop UTF8_STRING kez@example.org" "$work/target" || { cat "$work/target"; fail "the other program got the wrong drop"; }

# A target that never answers: Kez gives the drop up (it tells the target it left) and the
# next drag goes through at once.
stop_peer
"$bin/xdnd-peer" target --silent >"$work/silent" 2>&1 &
peer_pid=$!
wait_until 10 peer_shown "$work/silent" || fail "the silent peer never got ready"
drag_email
wait_until 5 grep -qx leave "$work/silent" || { cat "$work/silent"; fail "Kez never gave up on a silent target"; }
stop_peer
"$bin/xdnd-peer" target >"$work/target" 2>&1 &
peer_pid=$!
wait_until 10 peer_shown "$work/target" || fail "the peer's window never got ready again"
drag_email
wait_until 10 grep -q "^drop " "$work/target" || { cat "$work/target"; fail "a drag after the silent target was lost"; }

xdotool windowactivate --sync "$(kez_window)" key ctrl+q
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "Kez exited with $status"
dump=$("$bin/kezdump" "$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user")
first_chart=$(awk '/"Title" CSTR/ {print; exit}' <<<"$dump")
[[ $first_chart == *'"Title" CSTR "Dropped title"' ]] || fail "the first chart's title is $first_chart"
first_background=$(awk '/"BackgroundColor"/ {print; exit}' <<<"$dump")
[[ $first_background == *'c8 28 28 ff' ]] || fail "the first chart's background is $first_background"
grep -q "ERROR\|runtime error" "$work/kez.err" "$work/gallery.err" && fail "a sanitizer complained"
echo "ok"
