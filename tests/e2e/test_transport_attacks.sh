#!/usr/bin/env bash
# Hostile peers on Kez's socket (many connections, silent ones, half-sent frames that trickle,
# a header claiming 2 GiB, subscribers in made-up teams) while a kezwatch is subscribed: the watcher keeps getting its five
# samples a second, Kez closes what it must in time, and its memory and descriptors stay
# bounded.
set -euo pipefail
bin=$1
here=$(dirname "$0")
. "$here/lib.sh"
start_xvfb

use_private_folders
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

# Under the sanitizers freed memory waits in a quarantine (256 MiB by default) before it can be
# given back; a small one lets Kez's size show what it really holds.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=4 "$bin/kez" 2>"$work/kez.err" &
kez=$!
pids+=("$kez")
wait_until 20 handles_sigterm "$kez" || fail "Kez never got ready"
kez_serves() {
	local first
	first=$(timeout 5 "$bin/kezwatch" 2>/dev/null | head -n 1 || true)
	[[ $first == "CPU 1: "* ]]
}
wait_until 30 kez_serves || fail "Kez never served a sample"
sock=$XDG_RUNTIME_DIR/kez/$kez.sock

"$bin/kezwatch" >"$work/watch.out" 2>"$work/watch.err" &
watch=$!
pids+=("$watch")
lines() { wc -l <"$work/watch.out"; }
has_lines() { [ "$(lines)" -ge "$1" ]; }
wait_until 10 has_lines 5 || fail "kezwatch receives nothing"

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$kez/status"; }   # KiB
fds() { ls "/proc/$kez/fd" | wc -l; }
base_rss=$(rss)
base_fds=$(fds)

# during NAME SECONDS: while the attacker runs, the samples kezwatch prints over SECONDS (at
# least half the five a second), and the peak of Kez's memory and descriptors.
peak_rss=0
peak_fds=0
during() {
	local name=$1 seconds=$2 before start now rss_now fds_now
	before=$(lines)
	start=$(date +%s%N)
	while now=$(date +%s%N); [ $(((now - start) / 1000000)) -lt $((seconds * 1000)) ]; do
		rss_now=$(rss)
		fds_now=$(fds)
		[ "$rss_now" -gt "$peak_rss" ] && peak_rss=$rss_now
		[ "$fds_now" -gt "$peak_fds" ] && peak_fds=$fds_now
		sleep 0.2
	done
	local got=$(($(lines) - before)) elapsed_ms=$(((now - start) / 1000000))
	echo "$name: $got samples in ${elapsed_ms} ms, Kez so far at most $((peak_rss / 1024)) MiB" \
		"(from $((base_rss / 1024))), $peak_fds descriptors (from $base_fds)"
	[ $((got * 1000 * 2)) -ge $((elapsed_ms * 5)) ] || fail "$name: kezwatch got only $got samples"
	kill -0 "$kez" 2>/dev/null || fail "$name: Kez has gone: $(tail -n 5 "$work/kez.err")"
}

# attack NAME WATCH_SECONDS ATTACKER_ARGUMENTS...: runs the attacker, watching meanwhile; the
# attacker's "open N closed M slowest S" is in $open, $closed, $slowest.
attack() {
	local name=$1 seconds=$2
	shift 2
	python3 "$here/transport_attacker.py" "$1" "$sock" "${@:2}" >"$work/$name.out" &
	local attacker=$!
	pids+=("$attacker")
	during "$name" "$seconds"
	wait "$attacker" || fail "$name: the attacker failed"
	read -r _ open _ closed _ slowest <"$work/$name.out"
	echo "$name: $(cat "$work/$name.out")"
}

# Many connections from many processes: at most 4 each and 64 in all are kept (kezwatch has one).
attack flood 6 flood 24 8 8
[ "$open" -le 63 ] || fail "flood: $open connections kept"
[ "$((open + closed))" -eq 192 ] || fail "flood: connections unaccounted for"
[ "$peak_fds" -le $((base_fds + 64 + 8)) ] || fail "flood: Kez held $peak_fds descriptors"

# Connections that never say a word are closed after the hello time-out, not at once.
attack idle 10 idle 15 4 40
[ "$closed" -eq 60 ] || fail "idle: only $closed of 60 silent connections closed"
awk -v s="$slowest" 'BEGIN {exit !(s >= 15 && s <= 35)}' || fail "idle: closed after $slowest s"

# Frames claiming a mebibyte, sent as far as the socket takes, then a byte a second: Kez holds
# only a few of them in full, and drops them all after the frame time-out.
attack slow 8 slow 15 4 30
[ "$closed" -eq 60 ] || fail "slow: only $closed of 60 half-sent frames dropped"
awk -v s="$slowest" 'BEGIN {exit !(s >= 5 && s <= 25)}' || fail "slow: dropped after $slowest s"

# A header claiming 2 GiB is refused as soon as it is whole.
attack oversize 2 oversize 1 4 10
[ "$closed" -eq 4 ] || fail "oversize: only $closed of 4 connections dropped"
awk -v s="$slowest" 'BEGIN {exit !(s <= 5)}' || fail "oversize: dropped after $slowest s"

# Fifty thousand subscribers asked for in teams that cannot exist, answers to go there: each
# is refused, and Kez keeps no lasting state for the teams it looked for.
attack teams 8 teams 4 1 1
[ "$closed" -eq 0 ] || fail "teams: Kez dropped $closed of 4 connections asking for subscribers"

# What the attacks took is bounded while they ran and given back after.
[ $((peak_rss - base_rss)) -le $((64 * 1024)) ] \
	|| fail "Kez grew by $(((peak_rss - base_rss) / 1024)) MiB during the attacks"
settled() { [ "$(fds)" -le $((base_fds + 2)) ]; }
wait_until 10 settled || fail "Kez still holds $(fds) descriptors (from $base_fds)"
# The sanitizers' allocator keeps much of what was freed (31 to 33 MiB seen after these
# attacks, where the optimised build goes back from 20 to 10 MiB), so this bound is loose;
# memory that is really lost shows as a leak report when Kez exits, the teams Kez keeps are
# counted by the transport's unit tests, and a big frame's buffer is shown to shrink there.
given_back() { [ $(($(rss) - base_rss)) -le $((40 * 1024)) ]; }
wait_until 10 given_back || fail "Kez kept $((($(rss) - base_rss) / 1024)) MiB after the attacks"
echo "after: Kez at $(($(rss) / 1024)) MiB, $(fds) descriptors"

before=$(lines)
wait_until 10 has_lines $((before + 5)) || fail "kezwatch stopped after the attacks"
stop_kez_with_sigterm "$kez"
echo "transport attacks: ok"
