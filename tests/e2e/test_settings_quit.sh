#!/usr/bin/env bash
# Quitting Kez while a settings window is in use, fifty times: a chart's settings window with
# a slider held and dragged, the global one with a key being typed into its page, and Ctrl+Q
# or SIGTERM in the middle. Kez must quit every time, at once, with status 0 and no sanitizer
# report, and leave both settings files readable.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"

private_screen
rounds=${KEZ_QUIT_ROUNDS:-50}

not_running() { ! kill -0 "$pid" 2>/dev/null; }

for round in $(seq 1 "$rounds"); do
	: >"$work/kez.err"
	start_kez_window
	# Without a window manager the main window is where the settings say: (38, 222).
	if (( round % 2 )); then
		# A chart's "Preferences...", its page-size slider held down and dragged: the third
		# chart's menu, then its first item.
		open_menu_at 188 342
		choose_item 11
		wait_until 10 has_window_named "Chart preferences" || fail "round $round: no chart window"
		prefs=$(window_named "Chart preferences")
		xdotool mousemove --window "$prefs" 300 125 mousedown 1
		for x in 320 340 360 380; do xdotool mousemove --window "$prefs" "$x" 125; done
		# xdotool fails where Kez quit, and its window went, before the key was released.
		xdotool key --window "$window" ctrl+q 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
		# A moment for Ctrl+Q to start the quit, so that SIGTERM, where Kez still runs,
		# comes in the middle of it: the gap is the test, not a wait for a result.
		sleep 0.1
		kill -0 "$pid" 2>/dev/null && kill -TERM "$pid" 2>/dev/null || true
	else
		# The global window, keys typed into its focused slider while the quit comes.
		xdotool mousemove --window "$window" 300 8 click 1
		xdotool key ctrl+p
		wait_until 10 has_window_named "Global preferences" || fail "round $round: no global window"
		prefs=$(window_named "Global preferences")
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
