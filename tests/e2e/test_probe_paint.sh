#!/usr/bin/env bash
# Drawing from another thread: kit-probe --paint fills a rectangle of a view every 100 ms
# from its own thread holding only LockLooper, with no Flush or Sync. Releasing the lock must
# bring the pixels to the screen: the colours it reports show up there, one after another,
# while the rest of the view is untouched. Closing the window stops the thread cleanly.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/probe_lib.sh"

use_private_folders
trap 'kill "${probe_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

start_xvfb
start_wm
# The default frame (100,100 to 499,349); the thread paints the left-top 40 x 30 pixels of
# "fixed", which starts at window 10,10: screen 110..149 x 110..139.
start_probe --paint

# The painted colours as RRGGBB, as the probe reported them.
painted() {
	sed -n 's/^Painted \([0-9]*\),\([0-9]*\),\([0-9]*\)$/\1 \2 \3/p' "$probe_out" \
		| while read -r r g b; do printf '%02X%02X%02X\n' "$r" "$g" "$b"; done | sort -u
}

# Samples the painted area until three different reported colours have been on the screen.
seen=""
three_colours_seen() {
	local colour
	colour=$(screen_pixel 140 130)
	if grep -qx "$colour" <<<"$(painted)" && ! grep -qx "$colour" <<<"$seen"; then
		seen=$(printf '%s\n%s' "$seen" "$colour" | sed '/^$/d')
	fi
	[ "$(grep -c . <<<"$seen")" -ge 3 ]
}
wait_until 15 three_colours_seen || fail "the painted colours did not reach the screen (seen: $seen; painted: $(painted | tr '\n' ' '))"

# The fill stays inside its rectangle: the pixels just beside it keep the view's colour.
red=C82828
expect_pixels "
150 130 $red right of the painted rectangle
140 140 $red below the painted rectangle"

mark
wmctrl -i -c "$probe_window"
expect "QuitRequested"
wait_for_probe_exit
echo "ok"
