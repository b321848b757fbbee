# Helpers for the scripts that drive kit-probe (tools/kit-probe): start it, find its window,
# read the event lines it prints and the pixels on the screen. Source lib.sh first; callers
# set $bin and $work.

probe_window_id() {
	xdotool search --name '^kit-probe$' 2>/dev/null | head -n 1
}

probe_viewable() {
	local id
	id=$(probe_window_id)
	[ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable
}

probe_diagnose() {
	local id
	id=$(probe_window_id)
	xwininfo -root -tree >&2
	[ -n "$id" ] && { xwininfo -id "$id"; xprop -id "$id"; } >&2
	xprop -root >&2
	kill -0 "${wm_pid:-0}" 2>/dev/null && echo "wm alive" >&2
	cat "$probe_out" "$work/probe.err" >&2
}

# start_probe ARGS...: runs kit-probe, its lines in $probe_out, and waits for "Ready" and a
# viewable window, whose id lands in $probe_window.
start_probe() {
	probe_out=$work/probe.out
	use_event_log "$probe_out"
	: >"$probe_out"
	"$bin/kit-probe" "$@" >"$probe_out" 2>"$work/probe.err" &
	probe_pid=$!
	wait_until 20 grep -qx Ready "$probe_out" || { cat "$work/probe.err" >&2; fail "kit-probe never got ready"; }
	# A window manager that is still starting under load can take seconds to map it.
	wait_until 20 probe_viewable || { probe_diagnose; fail "no kit-probe window on the screen"; }
	probe_window=$(probe_window_id)
}

probe_exited() {
	! kill -0 "$probe_pid" 2>/dev/null
}

# wait_for_probe_exit: kit-probe ends by itself, with status 0.
wait_for_probe_exit() {
	wait_until 10 probe_exited || fail "kit-probe kept running"
	local status=0
	wait "$probe_pid" || status=$?
	probe_pid=
	[ "$status" -eq 0 ] || { cat "$work/probe.err" >&2; fail "kit-probe exited with $status"; }
}

# screenshot: the whole screen into $work/shot.png, for shot_pixel.
screenshot() {
	import -window root "$work/shot.png" 2>/dev/null
}

# shot_pixel X Y: the colour of a screen pixel in the last screenshot, as RRGGBB.
shot_pixel() {
	convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null \
		| sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}

# screen_pixel X Y: the colour of a screen pixel now, as RRGGBB.
screen_pixel() {
	import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null \
		| sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}

# pixels_match "X Y RRGGBB why" ...: takes a screenshot; true when each listed screen pixel
# has its colour, else false with the first difference in $pixel_mismatch.
pixels_match() {
	local x y colour why got
	screenshot
	while read -r x y colour why; do
		[ -n "$x" ] || continue
		got=$(shot_pixel "$x" "$y")
		if [ "$got" != "$colour" ]; then
			pixel_mismatch="pixel $x,$y is $got, not $colour ($why)"
			return 1
		fi
	done <<<"$1"
}

# expect_pixels TABLE: the pixels of pixels_match reach the screen before a deadline.
expect_pixels() {
	wait_until 10 pixels_match "$1" || fail "$pixel_mismatch"
}

# probe_geometry: "X Y W H" of the probe's window content on the screen.
probe_geometry() {
	local info
	info=$(xwininfo -id "$probe_window")
	echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")" \
		"$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
		"$(sed -n 's/.*Width: *//p' <<<"$info")" "$(sed -n 's/.*Height: *//p' <<<"$info")"
}
