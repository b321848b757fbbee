#!/usr/bin/env bash
# Quitting Kez while a settings window is in use, fifty times: a chart's settings window with
# a slider held and dragged, the global one with a key being typed into its page, and Ctrl+Q
# or SIGTERM in the middle. Kez must quit every time, at once, with status 0 and no sanitizer
# report, and leave both settings files readable.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"

use_private_folders
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb 1024x768
rounds=${KEZ_QUIT_ROUNDS:-50}

named() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1; }
has_named() { [ -n "$(named "$1")" ]; }
not_running() { ! kill -0 "$pid" 2>/dev/null; }
# The third chart's menu, then its first item; tried again when a busy machine was slow to
# show the menu and the click fell on the chart.
open_chart_prefs() {
	local attempt
	for attempt in 1 2 3; do
		xdotool mousemove 188 342 click 3
		sleep 0.3
		xdotool mousemove 228 353 click 1
		wait_until 3 has_named "Chart preferences" 2>/dev/null && return 0
		xdotool key Escape
	done
	return 1
}

for round in $(seq 1 "$rounds"); do
	"$bin/kez" 2>"$work/kez.err" &
	pid=$!
	wait_until 20 has_kez_window || fail "round $round: no Kez window"
	window=$(kez_window)
	wait_until 20 handles_sigterm "$pid" || fail "round $round: Kez never got ready"
	# Without a window manager the main window is where the settings say: (38, 222).
	if (( round % 2 )); then
		# A chart's "Preferences...", its page-size slider held down and dragged.
		open_chart_prefs || fail "round $round: no chart window"
		prefs=$(named "Chart preferences")
		xdotool mousemove --window "$prefs" 300 125 mousedown 1
		for x in 320 340 360 380; do xdotool mousemove --window "$prefs" "$x" 125; done
		xdotool key --window "$window" ctrl+q 2>/dev/null || kill -TERM "$pid"
		sleep 0.1
		kill -0 "$pid" 2>/dev/null && kill -TERM "$pid" 2>/dev/null || true
	else
		# The global window, keys typed into its focused slider while the quit comes.
		xdotool mousemove --window "$window" 300 8 click 1
		xdotool key ctrl+p
		wait_until 10 has_named "Global preferences" || fail "round $round: no global window"
		prefs=$(named "Global preferences")
		xdotool mousemove --window "$prefs" 200 151 click 1
		xdotool key --delay 5 Right Right Left Right &
		kill -TERM "$pid"
		wait $! 2>/dev/null || true
	fi
	wait_until 10 not_running || fail "round $round: Kez hangs at the quit"
	status=0
	wait "$pid" || status=$?
	pid=
	xdotool mouseup 1 2>/dev/null || true
	[ "$status" -eq 0 ] || { cat "$work/kez.err" >&2; fail "round $round: Kez exited with $status"; }
	! grep -E 'AddressSanitizer|LeakSanitizer|runtime error' "$work/kez.err" \
		|| fail "round $round: a sanitizer spoke"
	for file in user common; do
		"$bin/kezdump" "$XDG_CONFIG_HOME/x-vnd.ovu-Kez.$file" >/dev/null \
			|| fail "round $round: the $file settings do not load"
	done
done
echo "quit while settings are in use, $rounds rounds: ok"
