# Helpers for the scripts that drive kit-gallery (tools/kit-gallery): start it, read the lines
# it prints, and point at the views whose screen frames it reports. Source lib.sh first;
# callers set $bin and $work (use_private_folders).

gallery_window_id() {
	xdotool search --name '^Kit gallery$' 2>/dev/null | head -n 1
}

gallery_viewable() {
	local id
	id=$(gallery_window_id)
	[ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable
}

# start_gallery: X server, window manager and kit-gallery; its lines go to $gallery_out and
# its window id to $gallery_window. Checks that the window is where the gallery thinks it is,
# since every frame it prints is computed from that.
start_gallery() {
	start_xvfb
	start_wm
	gallery_out=$work/gallery.out
	use_event_log "$gallery_out"
	: >"$gallery_out"
	"$bin/kit-gallery" >"$gallery_out" 2>"$work/gallery.err" &
	gallery_pid=$!
	wait_until 20 grep -qx Ready "$gallery_out" || { cat "$work/gallery.err" >&2; fail "kit-gallery never got ready"; }
	wait_until 20 gallery_viewable || fail "no kit-gallery window on the screen"
	gallery_window=$(gallery_window_id)
	local info
	info=$(xwininfo -id "$gallery_window")
	read -r left top _ <<<"$(frame_of window)"
	grep -q "Absolute upper-left X: *$left$" <<<"$info" && grep -q "Absolute upper-left Y: *$top$" <<<"$info" \
		|| { echo "$info" >&2; fail "the window is not at its frame $(frame_of window)"; }
	wait_until 10 window_active || fail "the gallery's window never got the focus"
}

window_active() {
	[ "$(xdotool getactivewindow 2>/dev/null)" = "$gallery_window" ]
}


# frame_of NAME: "l t r b", the last screen frame the gallery printed for NAME.
frame_of() {
	local line
	line=$(grep "^frame $1 " "$gallery_out" | tail -n 1)
	[ -n "$line" ] || fail "the gallery printed no frame for $1"
	echo "${line#frame $1 }"
}

# centre_of NAME: "x y" of the middle of NAME's frame.
centre_of() {
	local l t r b
	read -r l t r b <<<"$(frame_of "$1")"
	echo "$(((l + r) / 2)) $(((t + b) / 2))"
}

# click NAME [BUTTON]: a click in the middle of NAME.
click() {
	# shellcheck disable=SC2046
	xdotool mousemove $(centre_of "$1") click "${2:-1}"
}

# expect_menu MENU: waits until menu MENU has opened and its window is on the screen, so the
# pointer can move into it. The gallery prints "open MENU" as the menu joins its window, before
# the window is shown; the window is titled after the menu (spaces where MENU has '-').
expect_menu() {
	expect "open $1"
	wait_until 10 menu_viewable "$1" || fail "menu $1 never showed"
}

menu_viewable() {
	local id
	id=$(xdotool search --onlyvisible --name "^${1//-/.}\$" 2>/dev/null | head -n 1)
	[ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable
}

# click_and_wait_open NAME MENU [BUTTON]: clicks NAME, which opens MENU, and waits until it
# shows.
click_and_wait_open() {
	local name=$1 menu=$2 button=${3:-1}
	mark
	click "$name" "$button"
	expect_menu "$menu"
}

# hover_and_wait_open ITEM MENU: moves the pointer onto ITEM, whose submenu MENU opens. A
# hand on a mouse never holds still: the pointer moves by a pixel now and then until the
# submenu shows, as a motion that reached the menu window before it took input is lost.
hover_and_wait_open() {
	local x y
	read -r x y <<<"$(centre_of "$1")"
	mark
	hover_step=0
	wait_until 10 hover_opened "$2" "$x" "$y" || { new_lines >&2; fail "menu $2 never opened"; }
	wait_until 10 menu_viewable "$2" || fail "menu $2 never showed"
}

hover_opened() {
	saw "open $1" && return 0
	xdotool mousemove $(($2 + hover_step % 2)) "$3"
	hover_step=$((hover_step + 1))
	sleep 0.1
	saw "open $1"
}

# pause_clicks: longer than the double-click time, so the next click counts from 1 again.
pause_clicks() {
	sleep 0.6
}

gallery_exited() {
	! kill -0 "$gallery_pid" 2>/dev/null
}

# wait_for_gallery_exit: the gallery ends by itself, with status 0.
wait_for_gallery_exit() {
	wait_until 10 gallery_exited || fail "kit-gallery kept running"
	local status=0
	wait "$gallery_pid" || status=$?
	gallery_pid=
	[ "$status" -eq 0 ] || { cat "$work/gallery.err" >&2; fail "kit-gallery exited with $status"; }
}

# screen_pixel X Y: the colour of a screen pixel now, as RRGGBB.
screen_pixel() {
	import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null \
		| sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}
