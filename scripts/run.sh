#!/usr/bin/env bash
# run.sh BUILD_DIR: starts the built Kez in the foreground. Ctrl-C asks it to quit, which
# saves the settings like a normal quit.
set -euo pipefail
build=${1:-build}
settings=${XDG_CONFIG_HOME:-$HOME/.config}
echo "run: starting $build/bin/Kez (settings in $settings); Ctrl-C quits and saves"
exec "$build/bin/Kez"
