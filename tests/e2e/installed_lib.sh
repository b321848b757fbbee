# Checks of installed programs for the install and package tests: each program's command line,
# and Kez started from its installed place as a new user would. Needs lib.sh.

# check_command_line DIR VERSION: --help and --version print and exit 0 without a display; a
# wrong option or argument gives one line naming it, then the usage line, and exit 2.
check_command_line() {
	local dir=$1 version=$2 name out status
	for name in "$kez_program" "$kezwatch_program" "$kezdump_program" "$kezshelf_program"; do
		out=$(env -u DISPLAY "$dir/$name" --version) || fail "$name --version failed"
		[ "$out" = "$name $version" ] || fail "$name --version printed: $out"
		env -u DISPLAY "$dir/$name" --help >"$work/help" || fail "$name --help failed"
		[ "$(head -n 1 "$work/help")" = "Usage: $name [--help] [--version]$([ "$name" = "$kezdump_program" ] && echo " FILE...")" ] \
			|| fail "$name --help starts with: $(head -n 1 "$work/help")"
		grep -q "See $name(1)" "$work/help" || fail "$name --help names no manual page"
		for wrong in --bogus -x; do
			status=0
			"$dir/$name" "$wrong" >"$work/out" 2>"$work/err" || status=$?
			[ "$status" -eq 2 ] || fail "$name $wrong exited with $status"
			[ ! -s "$work/out" ] || fail "$name $wrong wrote to stdout: $(cat "$work/out")"
			[ "$(sed -n 1p "$work/err")" = "$name: unknown option '$wrong'" ] \
				|| fail "$name $wrong: $(cat "$work/err")"
			[ "$(sed -n 2p "$work/err")" = "$(head -n 1 "$work/help")" ] \
				|| fail "$name $wrong: no usage line: $(cat "$work/err")"
			[ "$(wc -l <"$work/err")" -eq 2 ] || fail "$name $wrong: $(cat "$work/err")"
		done
	done
	status=0
	"$dir/$kez_program" extra 2>"$work/err" || status=$?
	[ "$status" -eq 2 ] && grep -qx "$kez_program: unexpected argument 'extra'" "$work/err" \
		|| fail "$kez_program with an argument: status $status, $(cat "$work/err")"
	status=0
	"$dir/$kezdump_program" 2>"$work/err" || status=$?
	[ "$status" -eq 2 ] && grep -qx "$kezdump_program: missing FILE..." "$work/err" \
		|| fail "$kezdump_program without a file: status $status, $(cat "$work/err")"
}

# check_installed_kez DIR: Kez from DIR, in a fresh home on a private X server with a window
# manager, shows its main window, serves samples to the installed kezwatch, records DIR's
# executable for detached charts, and quits on SIGTERM with its settings written.
check_installed_kez() {
	local dir=$1 kez
	start_xvfb
	start_wm
	(cd / && exec "$dir/$kez_program") &
	kez=$!
	end_at_exit "$kez"
	kez_window_shown() {
		local id
		id=$(xdotool search --classname "^$kez_program\$" 2>/dev/null | head -n 1)
		[ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable \
			&& xprop -id "$id" _NET_WM_NAME | grep -q '"Kez"'
	}
	wait_until 20 kez_window_shown || fail "the installed Kez showed no main window"
	wait_until 30 kez_serves "$dir" || fail "the installed kezwatch got no sample"
	grep -qxF "$(realpath "$dir/$kez_program")" "$XDG_DATA_HOME"/kez/applications/* \
		|| fail "Kez did not record its installed executable: $(cat "$XDG_DATA_HOME"/kez/applications/*)"
	stop_kez_with_sigterm "$kez"
	[ -s "$XDG_CONFIG_HOME/x-vnd.ovu-Kez.user" ] || fail "no settings written at quit"
}
