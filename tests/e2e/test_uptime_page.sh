#!/usr/bin/env bash
# The Uptime page on a real machine: its clock line moves every second while it is shown, and
# a run leaves the uptime records in the common settings, this boot's record first; a second
# run in the same boot updates that record instead of counting a reboot.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"

private_screen
common=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.common

# No window manager: the window's content is at the defaults' 38, 222.
start_kez_window
xdotool mousemove --window "$(kez_window)" 56 35 click 1
uptime_size() { xwininfo -id "$(kez_window)" | grep -q 'Width: 344' ; }
wait_until 5 uptime_size || fail "the Uptime page did not open"
# The first line, "It's <date>.", as a checksum: a new one each second.
first_line() { import -window root -crop 240x16+43+274 rgb:- 2>/dev/null | md5sum; }
seen=$work/lines
first_line >"$seen"
three_seconds_shown() {
	first_line >>"$seen"
	[ "$(sort -u "$seen" | wc -l)" -ge 3 ]
}
wait_until 5 three_seconds_shown || fail "the Uptime page does not refresh every second"
[ -z "${UPTIME_SCREENSHOT:-}" ] || import -window root -crop 344x243+38+222 "$UPTIME_SCREENSHOT" 2>/dev/null
stop_kez_with_sigterm "$pid"
pid=

# value NAME: the stored number of NAME, from the dump of the common settings.
dump=$work/common.txt
value() {
	sed -n "s/^  \"$1\" [A-Z]\{4\} \(-\?[0-9]*\)$/\1/p" "$dump"
}
# le64 BYTES...: the number eight little-endian bytes (as kezdump prints them) hold.
le64() {
	local n=0 i
	for ((i = 8; i >= 1; i--)); do
		n=$(((n << 8) | 16#${!i}))
	done
	echo "$n"
}
check_records() {
	"$bin/kezdump" "$common" >"$dump" || fail "kezdump cannot read the common settings"
	local name
	for name in UptimeSum BootCount USLastBoot USLastUptime; do
		[ -n "$(value "$name")" ] || { cat "$dump"; fail "no \"$name\" in the common settings"; }
	done
	[ "$(value BootCount)" = 1 ] || { cat "$dump"; fail "one boot counted as $(value BootCount)"; }
	# This boot, in microseconds, to within the clock's corrections.
	local btime last_boot
	btime=$(awk '/^btime/ {print $2}' /proc/stat)
	last_boot=$(value USLastBoot)
	(( last_boot / 1000000 - btime <= 5 && btime - last_boot / 1000000 <= 5 )) \
		|| fail "the boot is stored as $last_boot, not about ${btime}000000"
	# One boot: its uptime is the whole sum, and the first record of the table (which keeps
	# the boot time first read for it).
	[ "$(value UptimeSum)" = "$(value USLastUptime)" ] || { cat "$dump"; fail "the sum is not this boot's uptime"; }
	local bytes uptime booted
	bytes=$(sed -n 's/^  "Uptimes" RAWT 160 bytes: \(.*\) \.\.\.$/\1/p' "$dump")
	read -r -a bytes <<<"$bytes"
	[ "${#bytes[@]}" -eq 16 ] || { cat "$dump"; fail "no table of ten records"; }
	uptime=$(le64 "${bytes[@]:0:8}")
	booted=$(le64 "${bytes[@]:8:8}")
	[ "$uptime" = "$(value USLastUptime)" ] || { cat "$dump"; fail "the first record's uptime is $uptime"; }
	(( booted - last_boot <= 5000000 && last_boot - booted <= 5000000 )) \
		|| { cat "$dump"; fail "the first record's boot is $booted"; }
}
check_records
first_uptime=$(value USLastUptime)

# The same boot once more: the same record, longer.
start_kez_window
stop_kez_with_sigterm "$pid"
pid=
check_records
(( $(value USLastUptime) > first_uptime )) || fail "the second run did not extend this boot's uptime"
echo "ok"
