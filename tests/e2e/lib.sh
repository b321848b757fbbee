# Helpers for the end-to-end scripts: deadlines instead of sleeps, and process readiness.

# The programs' file names, as built and installed.
kez_program=kez
kezwatch_program=kezwatch
kezdump_program=kezdump
kezshelf_program=kezshelf

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails at the deadline.
wait_until() {
	local seconds=$1
	shift
	local deadline=$((SECONDS + seconds))
	until "$@"; do
		if [ "$SECONDS" -ge "$deadline" ]; then
			echo "timed out after ${seconds}s waiting for: $*" >&2
			return 1
		fi
		sleep 0.05
	done
}

# handles_sigterm PID: true once the process catches SIGTERM (it is ready to quit cleanly
# instead of dying). Blocked is not enough: the shell's child blocks it for a moment before it
# runs the program, which would then die of a signal sent in that moment. Caught is not enough
# either while the child is still the shell: it has the shell's own handlers (an EXIT trap
# catches SIGTERM) until it runs the program, which starts with none. The program is read
# before the handlers, so handlers read after it are the program's own.
handles_sigterm() {
	local pid=$1 line program
	program=$(readlink "/proc/$pid/exe" 2>/dev/null) || return 1
	[ "$program" != "$(readlink "/proc/$$/exe")" ] || return 1
	line=$(grep "^SigCgt:" "/proc/$pid/status" 2>/dev/null) || return 1
	(( ($((16#${line##*[[:space:]]})) >> 14) & 1 ))
}

# kez_window: the id of Kez's main window (its X class is the program's name), or nothing;
# has_kez_window: true once that window is mapped.
kez_window() {
	xdotool search --classname '^kez$' 2>/dev/null | head -n 1
}
has_kez_window() {
	[ -n "$(kez_window)" ] && xwininfo -id "$(kez_window)" | grep -q IsViewable
}

# fail MESSAGE: ends the script; what Kez said on stderr, where it was kept, comes along.
fail() {
	echo "FAIL: $*" >&2
	if [ -s "${work:-}/kez.err" ]; then
		echo "--- the end of Kez's stderr:" >&2
		tail -n 20 "$work/kez.err" >&2
	fi
	exit 1
}

# start_xvfb [WxH]: starts a private X server on a free display number and exports DISPLAY.
# The server ends with the script, however the script ends (it gets SIGTERM when its parent,
# this shell, exits), so callers keep their own EXIT traps. Call it from the script's main
# shell, not from a subshell.
start_xvfb() {
	local size=${1:-1024x768}
	xvfb_dir=$(mktemp -d)
	# -displayfd lets the server pick a display nobody else holds and tell us which.
	setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
		3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
	xvfb_pid=$!
	wait_until 10 test -s "$xvfb_dir/display" || { cat "$xvfb_dir/log" >&2; fail "Xvfb did not start"; }
	export DISPLAY=:$(head -n 1 "$xvfb_dir/display")
	wait_until 10 xdpyinfo_answers || fail "Xvfb on $DISPLAY does not answer"
	rm -rf "$xvfb_dir"
}

xdpyinfo_answers() {
	xdpyinfo >/dev/null 2>&1
}

# start_wm: starts a light window manager on $DISPLAY (for real close buttons and resizes) and
# waits until it has taken over and finished starting. Openbox names itself on the root window
# early, then scans the windows already there; a window mapped during that scan can be left
# unmanaged and never shown. The desktop names are set once the scan is over.
start_wm() {
	setpriv --pdeathsig TERM openbox --sm-disable >/dev/null 2>&1 &
	wm_pid=$!
	wait_until 10 wm_running || fail "the window manager did not start"
	wait_until 10 wm_settled || fail "the window manager never finished starting"
}

wm_running() {
	wmctrl -m >/dev/null 2>&1
}

wm_settled() {
	xprop -root _NET_DESKTOP_NAMES 2>/dev/null | grep -q '"'
}

# use_private_folders: $work becomes a fresh scratch folder (the caller's EXIT trap removes it)
# holding a private home and private settings, data, cache, state, runtime and temporary
# folders, exported so that nothing meets the user's own session or a Kez already running, and
# no program (Kez, the window manager) writes into the user's folders (the temporary folder
# holds the runtime folder's fallback).
use_private_folders() {
	work=$(mktemp -d)
	export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
		XDG_CACHE_HOME=$work/cache XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/runtime \
		TMPDIR=$work/tmp
	mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" \
		"$TMPDIR"
	mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# stop_kez_with_sigterm PID: once Kez handles SIGTERM, sends it and checks that Kez quits with
# status 0 (a quit request saves the settings like a normal quit).
stop_kez_with_sigterm() {
	local kez=$1 status=0
	wait_until 20 handles_sigterm "$kez" || fail "Kez never got ready for SIGTERM"
	kill -TERM "$kez"
	wait "$kez" || status=$?
	[ "$status" -eq 0 ] || fail "Kez exited with $status after SIGTERM"
}

# Event logs: a test program prints one line per event to a file; use_event_log FILE picks the
# file, `mark` starts a new stretch, and `saw` / `expect` / `expect_lines` look only at the lines
# printed after the mark.
use_event_log() {
	event_log=$1
	event_mark=0
}

mark() {
	event_mark=$(wc -l <"$event_log")
}

new_lines() {
	tail -n +$((event_mark + 1)) "$event_log"
}

saw() {
	new_lines | grep -qxF -- "$1"
}

# expect LINE: waits (with a deadline) for exactly LINE after the mark.
expect() {
	wait_until 5 saw "$1" || { new_lines >&2; fail "expected the line: $1"; }
}

# expect_lines PATTERN EXPECTED: the lines after the mark matching PATTERN are EXPECTED (one
# per line), in order and nothing more.
expect_lines() {
	local pattern=$1 expected=$2 count
	count=$(wc -l <<<"$expected")
	has_matches() { [ "$(new_lines | grep -c -- "$pattern")" -ge "$count" ]; }
	wait_until 5 has_matches || true
	local got
	got=$(new_lines | grep -- "$pattern" || true)
	[ "$got" = "$expected" ] || { printf 'got:\n%s\nexpected:\n%s\n' "$got" "$expected" >&2; fail "wrong $pattern lines"; }
}

# kez_serves BIN: true once a short-lived kezwatch (from BIN) gets a sample from the running Kez,
# which answers once it has registered with the roster.
kez_serves() {
	local first
	first=$(timeout 5 "$1/kezwatch" 2>/dev/null | head -n 1 || true)
	[[ $first == "CPU 1: "* ]]
}

# app_pid BIN SIGNATURE [ready]: the process that runs SIGNATURE in this test's private session
# (others may run elsewhere on the machine), from its roster entry read with BIN's kezdump; with
# "ready", only once it serves requests.
app_pid() {
	local bin=$1 signature=$2 entry pid dump
	for entry in "$XDG_RUNTIME_DIR"/kez/*.app; do
		[ -e "$entry" ] || continue
		pid=$(basename "$entry" .app)
		dump=$("$bin/kezdump" "$entry" 2>/dev/null) || continue
		grep -qF "\"signature\" CSTR \"$signature\"" <<<"$dump" || continue
		if [ "${3:-}" = ready ] && ! grep -qF '"ready" BOOL true' <<<"$dump"; then
			continue
		fi
		kill -0 "$pid" 2>/dev/null && echo "$pid" && return 0
	done
	return 1
}

# end_at_exit PID...: the processes are killed when the script ends, however it ends, and so is
# the Kez of $pid, whichever runs then; $work is removed then. It sets the EXIT trap, so a
# script that needs its own calls neither.
exit_pids=()
end_at_exit() {
	exit_pids+=("$@")
	trap 'for p in ${pid:-} "${exit_pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
}

# private_screen [WxH]: private folders, ended at exit with every process given to end_at_exit,
# and a private X server; kez_desktop [WxH] adds a window manager (real frames, moves and
# close buttons) once the folders are there (it writes into its cache folder).
private_screen() {
	use_private_folders
	end_at_exit
	start_xvfb "${1:-1024x768}"
}
kez_desktop() {
	private_screen "$@"
	start_wm
}

# start_kez_window: starts $bin/kez, its stderr added to $work/kez.err, and waits until its main
# window is mapped and Kez handles SIGTERM; sets pid and window.
start_kez_window() {
	"$bin/$kez_program" 2>>"$work/kez.err" &
	pid=$!
	wait_until 20 has_kez_window || fail "no Kez window appeared"
	window=$(kez_window)
	wait_until 20 handles_sigterm "$pid" || fail "Kez never got ready"
}

# window_named TITLE: the id of a window of exactly that title, or nothing; has_window_named
# TITLE: true while there is one.
window_named() {
	xdotool search --name "^$1\$" 2>/dev/null | head -n 1
}
has_window_named() {
	[ -n "$(window_named "$1")" ]
}

# Clicks "Cancel" at the bottom right of the chart's settings window $1 ($2 x $3 pixels), waits
# until the window is gone and the script's chart_pixels read $4 again; $5 names what must
# come back.
cancel_chart_prefs() {
	local window=$1 width=$2 height=$3 still=$4 what=$5
	xdotool mousemove --window "$window" $((width - 48)) $((height - 14)) click 1
	wait_until 10 eval '! has_window_named "Chart preferences"' \
		|| fail "Cancel did not close the chart's settings window"
	_chart_back() { [ "$(chart_pixels)" = "$still" ]; }
	wait_until 5 _chart_back || fail "Cancel did not give the chart $what back"
}
# window_geometry ID: the content area as "X Y WIDTH HEIGHT", as the server has it.
window_geometry() {
	xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
		/Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# steady_geometry ID: the window's geometry once two reads in a row agree (a window manager may
# move a window in more than one step).
steady_geometry() {
	local last=
	same_as_last() {
		local now
		now=$(window_geometry "$1")
		[ "$now" = "$last" ] && return 0
		last=$now
		return 1
	}
	wait_until 5 same_as_last "$1" || fail "window $1 never stood still"
	echo "$last"
}
# moved_from ID "X Y": waits until the window's content no longer starts at X Y.
moved_from() {
	away() { [ "$(window_geometry "$1" | cut -d' ' -f1,2)" != "$2" ]; }
	wait_until 5 away "$1" "$2" || fail "window $1 did not move from $2"
}

# screen_sum W H X Y: the screen rectangle's pixels as a checksum; screen_colour X Y: one pixel
# as #RRGGBB.
screen_sum() {
	import -window root -crop "${1}x${2}+${3}+${4}" +repage rgb:- 2>/dev/null | md5sum
}
screen_colour() {
	import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null \
		| awk 'NR == 2 {print $3}' | cut -c1-7
}
# changes_from SUM W H X Y: true once the rectangle's checksum is no longer SUM.
changes_from() {
	[ "$(screen_sum "$2" "$3" "$4" "$5")" != "$1" ]
}

# stands_still W H X Y: the rectangle is the same 0.4 s apart (a paused chart, say); with
# wait_until, a wait until it stops changing.
stands_still() {
	local before
	before=$(screen_sum "$@")
	sleep 0.4
	[ "$(screen_sum "$@")" = "$before" ]
}

# The kit's pop-up menus open with their left-top corner, a dark border, at the pointer, and
# are light grey inside. open_menu_at X Y: a secondary click at the screen's (X, Y), waiting
# until the menu shows there (menu_x, menu_y are its corner); choose_item OFFSET: the item
# whose middle lies OFFSET rows below the menu's top, then waiting until the menu is gone.
menu_shown_at() {
	[ "$(screen_colour "$1" "$2")" = "#606060" ] \
		&& [ "$(screen_colour $(($1 + 3)) $(($2 + 3)))" = "#D8D8D8" ]
}
menu_gone_from() { ! menu_shown_at "$1" "$2"; }
open_menu_at() {
	menu_x=$1 menu_y=$2
	xdotool mousemove "$menu_x" "$menu_y" click 3
	wait_until 5 menu_shown_at "$menu_x" "$menu_y" || fail "no menu at the pointer ($menu_x, $menu_y)"
}
choose_item() {
	xdotool mousemove $((menu_x + 40)) $((menu_y + $1)) click 1
	wait_until 5 menu_gone_from "$menu_x" "$menu_y" || fail "the menu did not close"
}

# focus_window ID: a click at (X, Y) of the window (default: 300, 8, the empty end of Kez's
# menu bar), waiting until the window manager has given it the focus.
focus_window() {
	xdotool mousemove --window "$1" "${2:-300}" "${3:-8}" click 1
	focused() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
	wait_until 5 focused "$1" || fail "window $1 did not get the focus"
}
