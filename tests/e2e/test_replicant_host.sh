#!/usr/bin/env bash
# replicant-host, a detached chart in a process of its own, against a real Kez: its pixels
# change with the samples; with Kez not running the host starts it; SIGTERM to Kez stops the
# samples and starts the chart's connector, and a new Kez brings the chart back within 2
# seconds; the same after SIGKILL, which Kez cannot announce; closing the host unsubscribes
# it. Without any Kez to start, the chart's alert shows once. A file that is not a chart archive
# is refused.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
start_xvfb
use_private_folders
end_at_exit
# After the private folders: the window manager writes into its cache folder.
start_wm

# A file that is not a chart archive: one line on stderr, status 1, no window.
printf 'not an archive' >"$work/junk"
status=0
"$bin/replicant-host" "$work/junk" 2>"$work/junk.err" || status=$?
[ "$status" -eq 1 ] || fail "a junk file gave status $status"
[ "$(wc -l <"$work/junk.err")" -eq 1 ] && grep -q "junk: not a chart archive$" "$work/junk.err" \
	|| fail "a junk file was refused with: $(cat "$work/junk.err")"

# Kez never ran here, so nothing can start it: the chart says so once, then shows, still.
"$bin/replicant-host" 2>"$work/lone.err" &
lone=$!
end_at_exit "$lone"
alerts() { xdotool search --name '^Kez replicant error:$' 2>/dev/null | wc -l; }
alert_shown() { [ "$(alerts)" -ge 1 ]; }
wait_until 30 alert_shown || fail "no alert without Kez: $(cat "$work/lone.err")"
[ "$(alerts)" -eq 1 ] || fail "$(alerts) alerts"
# "OK" (Enter, the default button); keys go to the window under the pointer. X tools can
# meet a window that is still being mapped: such calls are tried again until the deadline.
answer() {
	local alert
	alert=$(xdotool search --name '^Kez replicant error:$' 2>/dev/null | head -n 1)
	[ -n "$alert" ] && xdotool mousemove --window "$alert" 20 20 key Return 2>/dev/null
}
wait_until 10 answer || fail "the alert could not be answered"
lone_window() { xdotool search --name '^replicant-host$' >/dev/null 2>&1; }
wait_until 10 lone_window || fail "no host window after the alert"
[ "$(alerts)" -eq 0 ] || fail "the alert stayed"
close_host() { wmctrl -c replicant-host 2>/dev/null; }
wait_until 10 close_host || fail "the host window could not be closed"
lone_ended() { ! kill -0 "$lone" 2>/dev/null; }
wait_until 20 lone_ended || fail "the host without Kez did not quit"

# Kez records where it lives at every start; the roster starts it from there.
"$bin/kez" &
first=$!
end_at_exit "$first"
wait_until 30 kez_serves "$bin" || fail "Kez never served a sample"
stop_kez_with_sigterm "$first"

# The running Kez of this test's private session; with "ready", once it serves requests.
kez_pid() { app_pid "$bin" application/x-vnd.ovu-Kez "$@"; }
kez_runs() { kez_pid >/dev/null; }
kez_ready() { kez_pid ready >/dev/null; }

# Not running: the host starts it (not as its child: it outlives the host).
"$bin/replicant-host" 2>"$work/host.err" &
host=$!
end_at_exit "$host"
wait_until 30 kez_runs || fail "the host did not start Kez: $(cat "$work/host.err")"
kez=$(kez_pid)
end_at_exit "$kez"
[ "$(ps -o ppid= -p "$kez" | tr -d ' ')" != "$$" ] || fail "Kez is the script's child"
host_window() { wid=$(xdotool search --name '^replicant-host$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
wait_until 30 host_window || fail "no host window: $(cat "$work/host.err")"
# Above every other window, so that a Kez window never covers it in the screenshots.
keep_above() { wmctrl -i -r "$wid" -b add,above 2>/dev/null; }
wait_until 10 keep_above || fail "the host window could not be kept above"

shot() { import -window "$wid" "$1"; }
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }
changing() { shot "$work/a.png"; sleep 0.3; shot "$work/b.png"; differ "$work/a.png" "$work/b.png"; }
still() { shot "$work/a.png"; sleep 1; shot "$work/b.png"; ! differ "$work/a.png" "$work/b.png"; }
wait_until 10 changing || fail "the chart does not change with the samples"
cp "$work/b.png" "$work/live.png"
# The default chart's value text (in the default text grey) on its own line below the title.
value_pixels=$(convert "$work/live.png" -crop 240x15+0+25 +repage txt:- | grep -ci '#D8D8D8' || true)
[ "$value_pixels" -ge 5 ] || fail "no value text below the title ($value_pixels pixels)"

connector() { grep -qx 'ChartView: Wait' /proc/"$host"/task/*/comm 2>/dev/null; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# stopped HOW: Kez ends (SIGTERM or SIGKILL); the chart stops changing and its connector waits.
stopped() {
	kill -"$1" "$kez"
	ended() { ! kill -0 "$kez" 2>/dev/null; }
	wait_until 20 ended || fail "Kez did not end after SIG$1"
	wait_until 5 connector || fail "no connector after SIG$1"
	still || fail "the chart still changes after SIG$1"
	cp "$work/b.png" "$work/still-$1.png"
}

# back: a new Kez brings the chart back within 2 seconds of serving.
back() {
	"$bin/kez" &
	kez=$!
	end_at_exit "$kez"
	wait_until 30 kez_ready || fail "the new Kez did not start"
	local start=$(now_ms)
	no_connector() { ! connector; }
	wait_until 10 no_connector || fail "the connector never reconnected"
	local took=$(( $(now_ms) - start ))
	[ "$took" -le 2000 ] || fail "the chart came back after $took ms"
	wait_until 10 changing || fail "the chart does not change after Kez came back"
	echo "back after $took ms"
}

stopped TERM
back
stopped KILL
back

# Closing the host unsubscribes it. While subscribed, a sample reaches the host five times a
# second: its transport thread wakes for each (Kez's own sends them from the sampler's thread
# while the socket has room, so Kez's transport thread need not wake). Once the host is gone,
# Kez's transport thread stays idle: no sample is queued for it.
thread_field() {   # PID THREAD-NAME FILE FIELD: a number of one of the process's threads
	local task
	for task in /proc/"$1"/task/*; do
		if [ "$(cat "$task/comm")" = "$2" ]; then
			awk -v field="$4:" '$1 == field {print $2}' "$task/$3"
			return
		fi
	done
}
per_second() { local a b; a=$(thread_field "$@"); sleep 1; b=$(thread_field "$@"); echo $((b - a)); }
subscribed=$(per_second "$host" "team transport" status voluntary_ctxt_switches)
[ "$subscribed" -ge 3 ] || fail "the host gets $subscribed samples a second"
wait_until 10 close_host || fail "the host window could not be closed"
status=0
wait_until 20 eval '! kill -0 "$host" 2>/dev/null' || fail "the host did not quit"
wait "$host" || status=$?
[ "$status" -eq 0 ] || fail "the host exited with $status: $(cat "$work/host.err")"
idle=$(per_second "$kez" "team transport" io syscr)
[ "$idle" -eq 0 ] || fail "Kez's transport still wakes $idle times a second after the host closed"
stop_kez_with_sigterm "$kez"
echo "replicant host: ok"
