#!/usr/bin/env bash
# User settings of an older release ("Version" 0.2.0) make Kez ask what to do before it starts.
# "Quit" ends at once with status 0 and both files untouched, as does SIGTERM while the alert
# waits; "Use defaults" replaces the user settings (written at exit with the new version); "Load"
# (Enter, the default button) keeps them.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
start_xvfb

use_private_folders
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
user=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user
common=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.common
corpus=$(dirname "$0")/../../fuzz/corpus/message_unflatten

# An older release's settings: Kez's own file with the version string patched in place (same
# length, so every length in the file stays right). Its main window sits at (100, 80).
sed 's/0\.3\.0/0.2.0/' "$corpus/x-vnd.ovu-Kez.user" > "$work/old.user"
cp "$corpus/x-vnd.ovu-Kez.common" "$work/old.common"

fresh_settings() {
	cp "$work/old.user" "$user"
	cp "$work/old.common" "$common"
}

alert_window() {
	alert=$(xdotool search --name '^Kez$' 2>/dev/null | head -n 1)
	# Mapped, not only made: a click before the window manager has shown it goes nowhere.
	[ -n "$alert" ] && xwininfo -id "$alert" 2>/dev/null | grep -q IsViewable
}

# start_kez: runs Kez and waits for the alert; sets pid, alert, WIDTH and HEIGHT.
start_kez() {
	"$bin/kez" &
	pid=$!
	wait_until 20 alert_window || fail "no alert appeared"
	eval "$(xdotool getwindowgeometry --shell "$alert")"
}

# click X Y: a click at alert coordinates.
click() {
	xdotool mousemove --window "$alert" "$1" "$2" click 1
}

# True once Kez has ended (a zombie, or gone once the shell has reaped it).
kez_gone() {
	local state=Z
	read -r _ _ state _ 2>/dev/null <"/proc/$pid/stat" || true
	[ "$state" = Z ]
}

stop_kez() {
	stop_kez_with_sigterm "$pid"
	pid=
}

# The buttons sit on one row 10 pixels above the bottom: "Quit" set apart at the left, after
# the icon column; "Use defaults" left of "Load" at the right.

# expect_quit_untouched HOW: Kez ends soon with status 0 and both files as they were.
expect_quit_untouched() {
	wait_until 10 kez_gone || fail "$1 did not end Kez"
	status=0
	wait "$pid" || status=$?
	pid=
	[ "$status" -eq 0 ] || fail "$1 ended Kez with status $status"
	cmp -s "$user" "$work/old.user" || fail "$1 changed the user settings"
	cmp -s "$common" "$work/old.common" || fail "$1 changed the common settings"
	if ls "$XDG_CONFIG_HOME" | grep -qv '^x-vnd\.ovu-Kez\.\(user\|common\)$'; then
		fail "$1 left files beside the settings"
	fi
}

# Quit: status 0, nothing written.
fresh_settings
start_kez
click 80 $((HEIGHT - 22))
expect_quit_untouched "Quit"

# SIGTERM while the alert waits: Kez quits as with "Quit".
fresh_settings
start_kez
kill -TERM "$pid"
expect_quit_untouched "SIGTERM during the alert"

# Load (Enter): the old settings are kept and written back with the new version.
fresh_settings
start_kez
# Keys go to the window under the pointer (no window manager runs).
xdotool mousemove --window "$alert" 20 20 key Return
stop_kez
"$bin/kezdump" "$user" > "$work/load.txt" || fail "kezdump cannot read the user settings"
grep -q '"Version".*"0\.3\.0"' "$work/load.txt" || { cat "$work/load.txt"; fail "Load: no Version 0.3.0"; }
grep -q 'l:100, t:80' "$work/load.txt" || { cat "$work/load.txt"; fail "Load lost the old main window"; }

# Use defaults: the old settings are replaced.
fresh_settings
start_kez
click $((WIDTH - 120)) $((HEIGHT - 22))
stop_kez
"$bin/kezdump" "$user" > "$work/defaults.txt" || fail "kezdump cannot read the user settings"
grep -q '"Version".*"0\.3\.0"' "$work/defaults.txt" || { cat "$work/defaults.txt"; fail "Use defaults: no Version 0.3.0"; }
grep -q 'l:100, t:80' "$work/defaults.txt" && { cat "$work/defaults.txt"; fail "Use defaults kept the old main window"; }
echo "ok"
