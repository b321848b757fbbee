#!/usr/bin/env bash
# The Debian package that `make deb` built: its fields, its files (manual pages compressed,
# the copyright file, no stray tests), and the programs run from the package unpacked into a
# temporary folder, Kez included, under a private X server. Skipped (77) when no package was
# built. Usage: test_debian_package.sh BIN_DIR PACKAGE_DIR
set -euo pipefail
bin=$1
packages=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/installed_lib.sh"

shopt -s nullglob
debs=("$packages"/kez_*.deb)
[ ${#debs[@]} -gt 0 ] || { echo "no package in $packages: run make deb"; exit 77; }
[ ${#debs[@]} -eq 1 ] || fail "more than one package: ${debs[*]}"
deb=${debs[0]}
use_private_folders
end_at_exit

version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$deb" Package)" = kez ] || fail "package name"
grep -q "fonts-dejavu-core" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "no font recommended"
grep -q "libfreetype6" <<<"$(dpkg-deb -f "$deb" Depends)" || fail "shared libraries not in Depends"

dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . -type f -printf '%P\n' | sort) >"$work/files"
for file in "usr/bin/$kez_program" "usr/bin/$kezwatch_program" "usr/bin/$kezdump_program" \
	usr/share/applications/kez.desktop usr/share/metainfo/org.example.kez.metainfo.xml \
	usr/share/icons/hicolor/48x48/apps/kez.png usr/share/icons/hicolor/scalable/apps/kez.svg \
	usr/share/man/man1/kez.1.gz usr/share/man/man1/kezwatch.1.gz \
	usr/share/man/man1/kezdump.1.gz usr/share/doc/kez/copyright \
	"usr/bin/$kezshelf_program" usr/share/man/man1/kezshelf.1.gz etc/xdg/autostart/kezshelf.desktop; do
	grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
! grep -q "test\|gallery\|probe" "$work/files" || fail "test programs in the package: $(grep "test\|gallery\|probe" "$work/files")"
# Stripped: the debug information went to the -dbgsym package.
! file "$work/root/usr/bin/$kez_program" | grep -q "with debug_info" || fail "kez is not stripped"

check_command_line "$work/root/usr/bin" "$version"
check_installed_kez "$work/root/usr/bin"
echo "debian package: 1 passed, 0 failed"
