#!/usr/bin/env bash
# A first start with no settings files takes the built-in defaults from Kez's own resource (a
# copy of Kez alone in a folder, with no "defaults" file beside it), runs the sampler with
# them, and writes every entry of them into the user file at quit.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
start_xvfb

use_private_folders
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
user=$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user
mkdir "$work/app"
cp "$bin/kez" "$work/app/Kez"

"$work/app/Kez" &
pid=$!
stop_kez_with_sigterm "$pid"
pid=
[ -f "$user" ] || fail "no user settings file"
"$bin/kezdump" "$user" > "$work/user.txt" || fail "kezdump cannot read the user settings"

expect_line() {
	grep -qxF -- "$1" "$work/user.txt" || { cat "$work/user.txt"; fail "missing: $1"; }
}
# The sampler stores what it ran with.
expect_line '  "Sysinfo" MSGG BMessage(0x00000000)'
expect_line '    "Delay" LLNG 184650'
expect_line '    "NodesToKeep" SHRT 10'
expect_line '  "Version" CSTR "0.3.0"'
expect_line '  "UpTimeSum" LLNG 54792931'
grep -A4 '^  "GlobalPrefsWindow"' "$work/user.txt" | grep -qF 'BRect(l:50, t:50, r:450, b:290)' \
	|| { cat "$work/user.txt"; fail "no global settings window frame"; }

# The six charts, top to bottom.
titles=$(grep -E '^ +"Title" CSTR ' "$work/user.txt" | sed 's/^ *"Title" CSTR //')
expected='"CPUs peek"
"CPUs (exp) + CPUs peek"
"CPUs (exp)"
"Used memory"
"Free horsepower"
"Global resources"'
[ "$titles" = "$expected" ] || { echo "$titles"; fail "the charts are not the six defaults"; }
echo "ok"
