#!/usr/bin/env bash
# `cmake --install` into an empty prefix: exactly the expected files, the
# programs executable and free of the build's library paths, a desktop entry,
# file type, metadata and manual pages that their tools accept, and icons of
# the sizes their folders promise.
set -euo pipefail
build="$1"
source="$2"
version="$3"
fail() { echo "FAIL: $*"; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"

actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
diff -u <(LC_ALL=C sort "$source/tests/packaging/installed_files.txt") <(echo "$actual") ||
    fail "installed files differ"

for program in katalox kxtool katalox-install; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program not executable"
    if readelf -d "$prefix/bin/$program" | grep -Eq 'RPATH|RUNPATH'; then
        fail "bin/$program keeps a library path of the build"
    fi
done
[ ! -e "$prefix/bin/install" ] || fail "bin/install would shadow the system's install"
# kxtool finds its MARC part and its MARCXML reader in the package's libexec
# folder; neither keeps a library path of the build.
[ -x "$prefix/libexec/katalox/kxtool-marc" ] || fail "libexec/katalox/kxtool-marc not executable"
module="$prefix/libexec/katalox/kxtool-marcxml.so"
[ -r "$module" ] && [ ! -x "$module" ] || fail "libexec/katalox/kxtool-marcxml.so not readable, or executable"
# The window loads Qt's print support with its module from there, found by
# the same rule; the program itself does not link it.
module="$prefix/libexec/katalox/katalox-print.so"
[ -r "$module" ] && [ ! -x "$module" ] || fail "libexec/katalox/katalox-print.so not readable, or executable"
nm -D --defined-only "$module" | grep -q ' T katalox_print_support$' ||
    fail "libexec/katalox/katalox-print.so lacks its entry point"
! readelf -d "$prefix/bin/katalox" | grep -q 'libQt6PrintSupport' ||
    fail "bin/katalox links Qt's print support"
for part in kxtool-marc kxtool-marcxml.so katalox-print.so; do
    if readelf -d "$prefix/libexec/katalox/$part" | grep -Eq 'RPATH|RUNPATH'; then
        fail "libexec/katalox/$part keeps a library path of the build"
    fi
done
work=$(mktemp -d)
"$prefix/bin/kxtool" gen 3 "$work/T.KXB" >/dev/null || fail "kxtool gen"
"$prefix/bin/kxtool" dump "$work/T.KXB" --format marcxml >"$work/T.xml" ||
    fail "kxtool does not reach libexec/katalox/kxtool-marc"
grep -q '<record>' "$work/T.xml" || fail "kxtool dump --format marcxml wrote no records"
"$prefix/bin/kxtool" gen 0 "$work/E.KXB" >/dev/null || fail "kxtool gen 0"
"$prefix/bin/kxtool" import "$work/T.xml" "$work/E.KXB" --add | grep -q ': 3 works added' ||
    fail "kxtool does not load libexec/katalox/kxtool-marcxml.so"
# kxtool print starts the printing program from ../libexec/katalox.
"$prefix/bin/kxtool" print "$work/T.KXB" --list regale --pdf "$work/regale.pdf" ||
    fail "installed kxtool print"
[ -s "$work/regale.pdf" ] || fail "installed kxtool print wrote no PDF"
rm -rf "$work"

share="$prefix/share"
desktop-file-validate "$share/applications/katalox.desktop" || fail "desktop entry"
for line in 'Exec=katalox %f' 'TryExec=katalox' 'Icon=katalox' 'StartupWMClass=katalox' \
    'MimeType=application/x-katalox-works;'; do
    grep -qxF "$line" "$share/applications/katalox.desktop" || fail "desktop entry lacks $line"
done
grep -q '^Keywords=.*Bibliothek;.*Library;' "$share/applications/katalox.desktop" ||
    fail "desktop entry lacks German and English keywords"

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$share/metainfo/"*.metainfo.xml >/dev/null ||
        fail "AppStream metadata: $(appstreamcli validate --no-net "$share/metainfo/"*.metainfo.xml)"
fi
grep -q "<release version=\"$version\"" "$share/metainfo/"*.metainfo.xml ||
    fail "AppStream metadata lacks release $version"

for page in "$share/man/man1/"*.1.gz; do
    name=$(basename "$page" .1.gz)
    if command -v man >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$name.1: $warnings"
    fi
    if command -v lexgrog >/dev/null; then
        lexgrog "$page" | grep -q ": \"$name - " || fail "$name.1 has no NAME line for whatis"
    fi
done

for dir in "$share/icons/hicolor/"*x*/*; do
    size=${dir#"$share/icons/hicolor/"}
    size=${size%%x*}
    for png in "$dir"/*.png; do
        file -b "$png" | grep -q "^PNG image data, $size x $size," ||
            fail "$png is not ${size}x$size: $(file -b "$png")"
    done
done

mime=$(mktemp -d)
mkdir -p "$mime/packages"
cp "$share/mime/packages/katalox-works.xml" "$mime/packages/"
update-mime-database "$mime" >/dev/null 2>&1 || fail "MIME database refuses the type"
grep -qx 'application/x-katalox-works:application-x-katalox-works' "$mime/icons" ||
    fail "file type without its icon"
rm -rf "$mime"

zcat "$share/doc/katalox/changelog.Debian.gz" | head -n 1 | grep -q "^katalox ($version-1) " ||
    fail "changelog does not begin with version $version-1"
echo "installed files complete"
