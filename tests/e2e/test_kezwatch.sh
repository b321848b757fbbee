#!/usr/bin/env bash
# kezwatch against a running Kez: plausible numbers (processors, used memory, processes,
# threads), two watchers at once, one killed without a goodbye while the other goes on, and
# at Kez's SIGTERM the sampler's settings stored and the watcher told it is gone.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
start_xvfb

use_private_folders
end_at_exit

# No Kez: a clear message and status 1.
status=0
"$bin/kezwatch" >"$work/none.out" 2>"$work/none.err" || status=$?
[ "$status" -eq 1 ] || fail "kezwatch without Kez exited with $status"
grep -q "Kez is not running" "$work/none.err" || fail "no clear message: $(cat "$work/none.err")"

"$bin/kez" &
kez=$!
end_at_exit "$kez"
wait_until 20 handles_sigterm "$kez" || fail "Kez never got ready"

lines() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
has_lines() { [ "$(lines "$1")" -ge "$2" ]; }

wait_until 30 kez_serves "$bin" || fail "Kez never served a sample"

"$bin/kezwatch" >"$work/a.out" 2>"$work/a.err" &
a=$!
end_at_exit "$a"
"$bin/kezwatch" >"$work/b.out" 2>"$work/b.err" &
b=$!
end_at_exit "$b"
wait_until 10 has_lines "$work/a.out" 3 || fail "the first watcher stopped receiving"
wait_until 10 has_lines "$work/b.out" 3 || fail "the second watcher receives nothing"

# Plausible values, against the machine's own view taken right now.
# Used memory moves fast on a busy machine: the machine's view is read just before the watcher
# prints its next line and just after, and the shown value must lie near that range.
machine_used_mb() { awk '/^MemTotal:/ {t=$2} /^MemAvailable:/ {a=$2} END {print (t-a)/1024}' /proc/meminfo; }
before_mb=$(machine_used_mb)
seen=$(lines "$work/a.out")
wait_until 10 has_lines "$work/a.out" $((seen + 1)) || fail "the first watcher stopped receiving"
after_mb=$(machine_used_mb)
line=$(tail -n 1 "$work/a.out")
field() { sed -n "s/.*| $1: \([-0-9.]*\) .*/\1/p" <<<"$line"; }
cpus=$(grep -o 'CPU [0-9]*:' <<<"$line" | wc -l)
# Every processor of the machine, also when this test runs pinned to a few of them.
[ "$cpus" -eq "$(nproc --all)" ] || fail "$cpus processors shown, nproc --all says $(nproc --all)"
used_mb=$(field "Used memory")
awk -v u="$used_mb" -v lo="$before_mb" -v hi="$after_mb" 'BEGIN {
	if (lo > hi) { t = lo; lo = hi; hi = t }
	slack = 0.05 * hi + 64
	exit !(u >= lo - slack && u <= hi + slack) }' \
	|| fail "used memory $used_mb MB, the machine says $before_mb MB before and $after_mb MB after"
teams=$(field "Allocated teams")
processes=$(ps -e --no-headers | wc -l)
awk -v a="$teams" -v b="$processes" 'BEGIN {d=a-b; if (d<0) d=-d; exit !(d <= 0.2*b + 10)}' \
	|| fail "$teams teams shown, ps counts $processes processes"
threads=$(field "Allocated threads")
tasks=$(ps -eL --no-headers | wc -l)
awk -v a="$threads" -v b="$tasks" 'BEGIN {d=a-b; if (d<0) d=-d; exit !(d <= 0.2*b + 20)}' \
	|| fail "$threads threads shown, ps counts $tasks"
grep -q '| Allocated ports: [0-9]* ports$' <<<"$line" || fail "the line does not end as expected: $line"

# A watcher killed without a goodbye: the other goes on.
kill -KILL "$a"
wait "$a" 2>/dev/null || true
before=$(lines "$work/b.out")
wait_until 10 has_lines "$work/b.out" $((before + 3)) || fail "the surviving watcher stopped"

# Quitting Kez: the watcher hears it, and the sampler's settings are stored (the period of the
# built-in defaults, which this first start took).
kill -TERM "$kez"
status=0
wait "$kez" || status=$?
[ "$status" -eq 0 ] || fail "Kez exited with $status"
ended() { ! kill -0 "$1" 2>/dev/null; }
wait_until 10 ended "$b" || fail "kezwatch still runs after Kez quit; it printed: $(tail -n 1 "$work/b.out" | cut -c 1-80)"
status=0
wait "$b" || status=$?
[ "$status" -eq 0 ] || fail "kezwatch exited with $status after Kez quit"
[ "$(tail -n 1 "$work/b.out")" = "Kez has stopped sampling." ] || fail "no goodbye: $(tail -n 1 "$work/b.out")"
"$bin/kezdump" "$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user" >"$work/user.txt"
grep -A2 '"Sysinfo"' "$work/user.txt" | grep -q '"Delay" LLNG 184650' || { cat "$work/user.txt"; fail "no Delay"; }
grep -A2 '"Sysinfo"' "$work/user.txt" | grep -q '"NodesToKeep" SHRT 10' || { cat "$work/user.txt"; fail "no NodesToKeep"; }
echo "kezwatch: ok"
