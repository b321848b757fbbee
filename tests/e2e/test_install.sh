#!/usr/bin/env bash
# `cmake --install` as `make install PREFIX=...` runs it: every file where a Linux desktop
# looks for it and nothing else, DESTDIR honoured, the desktop entry, AppStream metadata, icons
# and manual pages valid, and the installed Kez working from wherever the prefix is moved to.
# Usage: test_install.sh BIN_DIR
set -euo pipefail
bin=$1
build=$(cd "$bin/.." && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/installed_lib.sh"
use_private_folders
end_at_exit
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# The layout, written out here rather than taken from the install rules.
expected() {
	local size
	printf '%s\n' "bin/$kez_program" "bin/$kezwatch_program" "bin/$kezdump_program" \
		share/applications/kez.desktop share/metainfo/org.example.kez.metainfo.xml \
		share/icons/hicolor/scalable/apps/kez.svg \
		share/man/man1/kez.1 share/man/man1/kezwatch.1 share/man/man1/kezdump.1
	for size in 16 22 24 32 48 64 128 256; do
		echo "share/icons/hicolor/${size}x$size/apps/kez.png"
	done
	# The shelf and its autostart entry come with the shelf program.
	if [ -x "$bin/kezshelf" ]; then
		printf '%s\n' bin/kezshelf etc/xdg/autostart/kezshelf.desktop share/man/man1/kezshelf.1
	fi
}
files_under() {
	(cd "$1" && find . -type f -printf '%P\n' | sort)
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }
diff <(expected | sort) <(files_under "$prefix") || fail "installed files differ from the layout"

# DESTDIR: everything below it, nothing at the prefix itself.
staged=/tmp/kez-install-test-$$
DESTDIR=$work/dest cmake --install "$build" --prefix "$staged" >/dev/null
if [ -e "$staged" ]; then
	rm -rf "$staged"
	fail "DESTDIR was ignored: files went to $staged"
fi
diff <(expected | sort) <(files_under "$work/dest$staged") || fail "DESTDIR install differs"

desktop-file-validate "$prefix/share/applications/kez.desktop" || fail "desktop entry invalid"
grep -qx "Categories=System;Monitor;" "$prefix/share/applications/kez.desktop" || fail "categories"
exec_name=$(sed -n "s/^Exec=//p" "$prefix/share/applications/kez.desktop")
[ "$exec_name" = "$kez_program" ] && [ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name names no installed program"
grep -qx "StartupWMClass=$kez_program" "$prefix/share/applications/kez.desktop" || fail "the entry does not match the window class"
desktop-file-validate "$here/../../data/kezshelf.desktop" || fail "autostart entry invalid"
metainfo=$prefix/share/metainfo/org.example.kez.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/as.log" || { cat "$work/as.log"; fail "AppStream metadata invalid"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo names no release $version"
grep -q "<screenshot type=\"default\">" "$metainfo" || fail "metainfo has no screenshot"
for page in "$prefix"/share/man/man1/*.1; do
	MANWIDTH=80 man --warnings -l -P cat "$page" >"$work/page" 2>"$work/man.err" \
		|| fail "man cannot show $page"
	[ ! -s "$work/man.err" ] || fail "$page: $(cat "$work/man.err")"
	grep -q "^NAME" "$work/page" && grep -q "^EXIT STATUS" "$work/page" || fail "$page lacks sections"
	! grep -q "@[A-Z_]*@" "$page" || fail "$page has an unfilled placeholder"
done
for size in 16 22 24 32 48 64 128 256; do
	got=$(identify -format '%wx%h %[channels]' "$prefix/share/icons/hicolor/${size}x$size/apps/kez.png")
	[[ $got == "${size}x$size srgba"* ]] || fail "the $size icon is $got"
done
python3 -c 'import sys, xml.etree.ElementTree as e; r = e.parse(sys.argv[1]).getroot(); sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg")' \
	"$prefix/share/icons/hicolor/scalable/apps/kez.svg" || fail "the SVG icon is no SVG"

# Nothing may depend on the build or the install place: run from a moved prefix.
mv "$prefix" "$work/moved"
check_command_line "$work/moved/bin" "$version"
check_installed_kez "$work/moved/bin"
echo "install: 1 passed, 0 failed"
