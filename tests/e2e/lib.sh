# Helpers for the end-to-end scripts: deadlines instead of sleeps, and process readiness.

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

# handles_sigterm PID: true once the process catches or blocks SIGTERM (it is ready to quit
# cleanly instead of dying).
handles_sigterm() {
	local pid=$1 mask line
	for field in SigCgt SigBlk; do
		line=$(grep "^$field:" "/proc/$pid/status" 2>/dev/null) || return 1
		mask=$((16#${line##*[[:space:]]}))
		(( (mask >> 14) & 1 )) && return 0
	done
	return 1
}

fail() {
	echo "FAIL: $*" >&2
	exit 1
}
