#!/usr/bin/env bash
# real-folders.sh record|check PRIVATE_HOME LIST: guards the tester's own folders while the
# tests run. `record` (first) makes the tests' shared private home afresh and writes to LIST
# every entry of the real settings, data, cache, state and runtime folders with its time;
# `check` (last) fails naming each entry that appeared or changed there since, and anything
# left in the shared private home: every test makes folders of its own, so that tests running
# side by side never meet.
set -euo pipefail
export LC_ALL=C
mode=$1 private=$2 list=$3
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
build=$(dirname "$private")
tmp=${TMPDIR:-/tmp}
# What Kez, the kit's tools and the tests' window manager name their files and folders
# (settings "x-vnd.*", the signature registry and runtime folder "kez", "kit-" tools).
our_names='kez|x-vnd|kit-|openbox'

# Entries of the real folders, three levels deep (a change further down shows in the times
# of the folders above it). Folders holding the build or the temporary folder are skipped:
# tests work there.
listing() {
	{
		local root
		for root in "${XDG_CONFIG_HOME:-$home/.config}" "${XDG_DATA_HOME:-$home/.local/share}" \
			"${XDG_CACHE_HOME:-$home/.cache}" "${XDG_STATE_HOME:-$home/.local/state}" \
			"${XDG_RUNTIME_DIR:-/tmp/kez-runtime-$(id -u)}"; do
			[ -d "$root" ] && find "$root" -maxdepth 3 -printf '%p %T@\n' 2>/dev/null
		done
		find "$home" -mindepth 1 -maxdepth 1 -printf '%p %T@\n' 2>/dev/null
	} | awk -v build="$build" -v tmp="$tmp" '
		function holds(path, inner) { return inner == path || index(inner, path "/") == 1 }
		{ path = $0; sub(/ [^ ]*$/, "", path) }
		!holds(path, build) && !holds(path, tmp) && !holds(build, path) { print }' | sort -u
}

case $mode in
	record)
		rm -rf "$private"
		mkdir -p "$private/.config" "$private/.local/share" "$private/.cache" "$private/.local/state"
		mkdir -m 700 "$private/runtime"
		listing >"$list"
		;;
	check)
		status=0
		changed=$(listing | comm -13 "$list" - | sed 's/ [^ ]*$//')
		# A desktop's own programs write into these folders all the time; only names that our
		# programs and the tests' window manager write fail the run, the rest is shown.
		ours=$(grep -iE "$our_names" <<<"$changed" || true)
		others=$(grep -viE "$our_names" <<<"$changed" || true)
		if [ -n "$ours" ]; then
			printf 'tests touched the tester'"'"'s own folders:\n%s\n' "$ours" >&2
			status=1
		fi
		if [ -n "$others" ]; then
			printf 'note: changed meanwhile, by names not ours:\n%s\n' "$others" >&2
		fi
		shared=$(cd "$private" && find . -mindepth 1 \
			| grep -vxE '\./(\.config|\.local|\.local/share|\.cache|\.local/state|runtime)' || true)
		if [ -n "$shared" ]; then
			printf 'tests used the shared home instead of folders of their own:\n%s\n' "$shared" >&2
			status=1
		fi
		exit $status
		;;
	*)
		echo "usage: $0 record|check PRIVATE_HOME LIST" >&2
		exit 2
		;;
esac
