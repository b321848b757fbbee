#!/usr/bin/env bash
# The About window's addresses, as a user meets them beside another program: the e-mail
# dragged onto a text field of another kit window lands there as the bare address; a double
# click on either address starts the desktop's opener with the link; the files made for the
# opener are private and gone once Kez quits.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gallery_lib.sh"

use_private_folders
trap 'kill -KILL "${pid:-}" "${gallery_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

# The opener Kez finds on its PATH: it records its arguments, one a line.
mkdir "$work/stub"
cat >"$work/stub/xdg-open" <<STUB
#!/bin/sh
for argument in "\$@"; do printf '%s\n' "\$argument"; done >>"$work/opened"
STUB
chmod +x "$work/stub/xdg-open"
: >"$work/opened"

start_gallery
PATH=$work/stub:$PATH "$bin/kez" 2>"$work/kez.err" &
pid=$!
wait_until 20 handles_sigterm "$pid" || fail "Kez never got ready"
wait_until 20 has_kez_window || fail "no Kez window appeared"
# Out of the way of the gallery's text fields.
xdotool windowmove "$(kez_window)" 600 450
xdotool windowactivate --sync "$(kez_window)" key ctrl+a
about_window() { xdotool search --name '^About Kez$' 2>/dev/null | head -n 1; }
about_viewable() { [ -n "$(about_window)" ] && xwininfo -id "$(about_window)" | grep -q IsViewable; }
wait_until 10 about_viewable || fail "Ctrl+A opened no About window"
info=$(xwininfo -id "$(about_window)")
ax=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
ay=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
aw=$(awk '/Width:/ {print $2}' <<<"$info")
# The addresses are centred, the e-mail's box 134 pixels down the 221-pixel window and the
# home page's 162.
email_x=$((ax + aw / 2)) email_y=$((ay + 134))
home_x=$((ax + aw / 2)) home_y=$((ay + 162))

# The e-mail onto the gallery's empty "Name:" field, left of where the About window lies.
read -r l t _ b <<<"$(frame_of name)"
drop_x=$((l + 100)) drop_y=$(((t + b) / 2))
[ "$drop_x" -lt "$ax" ] || fail "the About window covers the field"
mark
xdotool mousemove "$email_x" "$email_y" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
	xdotool mousemove $((email_x + (drop_x - email_x) * step / 8)) $((email_y + (drop_y - email_y) * step / 8))
	sleep 0.05   # pacing like a hand, not a wait for a result
done
xdotool mouseup 1
expect "msg txtm name value=0 text=kez@example.org"

# A double click on each address opens its link with the opener, as one argument.
double_click() {
	xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1
}
opened() { [ "$(wc -l <"$work/opened")" -ge "$1" ]; }
double_click "$home_x" "$home_y"
wait_until 10 opened 1 || fail "a double click on the home page opened nothing"
double_click "$email_x" "$email_y"
wait_until 10 opened 2 || fail "a double click on the e-mail opened nothing"
expected='https://kez.example.org/
mailto:kez@example.org?subject=Just%20reply%20to%20this%20fake%20e-mail%20to%20reach%20the%20author%20of%20Kez...'
[ "$(cat "$work/opened")" = "$expected" ] || { cat "$work/opened"; fail "the opener got the wrong links"; }

# The bookmark and the mail made for the opener: the user's alone, in the user's own folder.
folder=$XDG_RUNTIME_DIR/kez
for kind in keztempbookmark keztempemail; do
	file=$folder/$pid.$kind
	[ -f "$file" ] || { ls -la "$folder" >&2; fail "no $kind file"; }
	[ "$(stat -c %a "$file")" = 600 ] || fail "$kind is readable by others"
done
[ "$(stat -c %a "$folder")" = 700 ] || fail "the folder of the files is open to others"
grep -q '^Subject: Just reply' "$folder/$pid.keztempemail" || fail "the mail has no subject"
[ -z "${ABOUT_SCREENSHOT:-}" ] || import -window root "$ABOUT_SCREENSHOT" 2>/dev/null

xdotool windowactivate --sync "$(kez_window)" key ctrl+q
wait_until 10 eval '! kill -0 "$pid" 2>/dev/null' || fail "Kez did not quit"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { cat "$work/kez.err" >&2; fail "Kez exited with $status"; }
leftover=$(find "$folder" -name '*.keztemp*' 2>/dev/null)
[ -z "$leftover" ] || fail "files left after the quit: $leftover"
echo "ok"
