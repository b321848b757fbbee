#!/usr/bin/env bash
# kezdump on a good settings file (a committed fuzz seed, written by the message tests), on a
# damaged copy, on a foreign file and on a missing one. Usage: test_kezdump.sh BIN_DIR
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
seed="$here/../../fuzz/corpus/message_unflatten/x-vnd.ovu-Kez.user"
use_private_folders
trap 'rm -rf "$work"' EXIT

# A good file: exit 0, the what code first, then the entries, nested ones indented.
"$bin/kezdump" "$seed" > "$work/out" 2> "$work/err" || fail "kezdump failed on a good file: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "kezdump wrote to stderr on a good file: $(cat "$work/err")"
[ "$(head -n 1 "$work/out")" = "BMessage('pref')" ] || fail "first line: $(head -n 1 "$work/out")"
expect_line() {
	grep -qxF "$1" "$work/out" || fail "no line '$1' in: $(cat "$work/out")"
}
expect_line '  "Version" CSTR "0.3.0"'
expect_line '    "_frame" RECT BRect(l:100, t:80, r:419, b:379)'
expect_line '        "ChartColor"[7] RAWT 4 bytes: e0 c8 f8 ff'
expect_line '    "NodesToKeep" SHRT 10'

# expect_damage FILE TEXT: exit 1, and exactly one line on stderr naming FILE and containing TEXT.
expect_damage() {
	local file=$1 text=$2 status=0
	"$bin/kezdump" "$file" > "$work/out" 2> "$work/err" || status=$?
	[ "$status" -eq 1 ] || fail "kezdump $file exited $status, not 1"
	[ "$(wc -l < "$work/err")" -eq 1 ] || fail "kezdump $file: not one line on stderr: $(cat "$work/err")"
	grep -qF "kezdump: $file: " "$work/err" || fail "the line does not name $file: $(cat "$work/err")"
	grep -qF "$text" "$work/err" || fail "kezdump $file: expected '$text' in: $(cat "$work/err")"
}

head -c 200 "$seed" > "$work/x-vnd.ovu-Kez.user"
expect_damage "$work/x-vnd.ovu-Kez.user" "truncated"

# The first field's type code (bytes 28-31) overwritten: a string now claims to be an int32.
cp "$seed" "$work/bad-type"
printf 'GNOL' | dd of="$work/bad-type" bs=1 seek=28 conv=notrunc status=none
expect_damage "$work/bad-type" 'field 0 "Version": type LONG must be fixed-size'

printf 'not a message at all' > "$work/foreign"
expect_damage "$work/foreign" "not a flattened message (bad magic)"
: > "$work/empty"
expect_damage "$work/empty" "empty file"
expect_damage "$work/missing" "cannot open"

echo "kezdump: 1 passed, 0 failed"
