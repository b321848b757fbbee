#!/usr/bin/env bash
# run.sh BUILD_DIR: starts the built Kez in the foreground. Ctrl-C asks it to quit, which
# saves the settings like a normal quit.
#
# Without a display ($DISPLAY unset or not answering), Kez runs on a private Xvfb with a
# window manager, and a screenshot of that screen is saved to BUILD_DIR/screenshot.png every
# few seconds, so the program can be seen from a machine without a screen.
set -euo pipefail
build=${1:-build}
settings=${XDG_CONFIG_HOME:-$HOME/.config}
shot_every=3

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
	echo "run: starting $build/bin/kez on $DISPLAY (settings in $settings); Ctrl-C quits and saves"
	exec "$build/bin/kez"
fi

helpers=()
cleanup() {
	for pid in "${helpers[@]}"; do
		kill "$pid" 2>/dev/null || true
	done
}
trap cleanup EXIT

# -displayfd: the server picks a display number nobody uses and writes it once it is ready.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
helpers+=($!)
for _ in $(seq 100); do
	[ -s "$number_file" ] && break
	sleep 0.1
done
[ -s "$number_file" ] || { echo "run: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$number_file")
rm -f "$number_file"
if command -v openbox >/dev/null; then
	openbox --sm-disable >/dev/null 2>&1 &
	helpers+=($!)
fi

shot=$build/screenshot.png
(
	while sleep "$shot_every"; do
		import -window root "$shot.tmp.png" 2>/dev/null && mv "$shot.tmp.png" "$shot"
	done
) &
helpers+=($!)

echo "run: no display here; Kez runs on a private Xvfb ($DISPLAY)"
echo "run: a screenshot is saved to $shot every ${shot_every}s; Ctrl-C quits and saves"
status=0
"$build/bin/kez" || status=$?
exit "$status"
