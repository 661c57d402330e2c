#!/usr/bin/env bash
# The release folder holds the programs, a valid desktop entry that opens
# works files, the icons, a file type that the MIME database takes, and the
# script that registers all of that for the user without root.
set -euo pipefail
dist=$(cd "$1" && pwd)
icon="$2"
fail() { echo "FAIL: $*"; exit 1; }

for program in katalox kxtool kxtool-marc kxtool-marcxml.so kxtool-print install katalox-print.so; do
    case "$program" in
    *.so) [ -r "$dist/$program" ] || fail "$program missing" ;;
    *) [ -x "$dist/$program" ] || fail "$program missing or not executable" ;;
    esac
    if readelf -S "$dist/$program" | grep -q '\.debug_info'; then
        fail "$program carries its debug information"
    fi
done
# The window's print-support module, which katalox loads from beside itself.
nm -D --defined-only "$dist/katalox-print.so" | grep -q ' T katalox_print_support$' ||
    fail "katalox-print.so lacks its entry point"
for file in katalox.desktop katalox.png katalox.svg application-x-katalox-works.svg \
    katalox-works.xml katalox-register.sh; do
    [ -f "$dist/$file" ] || fail "$file missing"
done
cmp -s "$icon" "$dist/katalox.png" || fail "katalox.png is not the program's icon"

desktop-file-validate "$dist/katalox.desktop" || fail "desktop entry not valid"
grep -qx 'Exec=katalox %f' "$dist/katalox.desktop" || fail "Exec does not pass the file"
grep -qx 'Categories=Office;' "$dist/katalox.desktop" || fail "category"
grep -qx 'MimeType=application/x-katalox-works;' "$dist/katalox.desktop" || fail "MimeType"
grep -q '^Name=.*Bibliothekskatalog' "$dist/katalox.desktop" || fail "German name"

mime=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$mime" "$home"' EXIT
mkdir -p "$mime/packages"
cp "$dist/katalox-works.xml" "$mime/packages/"
update-mime-database "$mime" >/dev/null 2>&1 || fail "MIME database refuses the type"
grep -q '^50:application/x-katalox-works:\*\.kxb$' "$mime/globs2" || fail "*.kxb"
grep -q '^50:application/x-katalox-works:\*\.KXB' "$mime/globs2" || fail "*.KXB"
# Registering for the user: an entry with the full path of the folder it was
# run from (blanks and & included), the file type and icons under the user's
# data folder, katalox.desktop as the default for works files.
register() { env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" sh "$@"; }
data="$home/.local/share"
folder="$home/Meine Bücher & Zeitschriften|2026"
mkdir -p "$folder"
for file in katalox.desktop katalox.png katalox.svg application-x-katalox-works.svg \
    katalox-works.xml katalox-register.sh; do
    cp "$dist/$file" "$folder/"
done
ln -s "$dist/katalox" "$folder/katalox"
register "$folder/katalox-register.sh" >/dev/null || fail "registering refused"
entry="$data/applications/katalox.desktop"
desktop-file-validate "$entry" || fail "registered entry not valid"
grep -qxF "Exec=\"$folder/katalox\" %f" "$entry" || fail "registered Exec: $(grep ^Exec= "$entry")"
grep -qxF "TryExec=$folder/katalox" "$entry" || fail "registered TryExec: $(grep ^TryExec= "$entry")"
grep -q '^50:application/x-katalox-works:\*\.kxb$' "$data/mime/globs2" || fail "user file type"
[ -f "$data/icons/hicolor/scalable/apps/katalox.svg" ] || fail "user icon"
[ -f "$data/icons/hicolor/scalable/mimetypes/application-x-katalox-works.svg" ] ||
    fail "user file type icon"
if command -v gio >/dev/null; then
    handler=$(HOME="$home" gio mime application/x-katalox-works)
    grep -q 'katalox\.desktop' <<<"$handler" || fail "katalox is not the default: $handler"
fi
register "$folder/katalox-register.sh" --remove >/dev/null
[ ! -e "$entry" ] || fail "--remove left the entry"
[ ! -e "$data/mime/packages/katalox-works.xml" ] || fail "--remove left the file type"
! grep -q 'x-katalox-works' "$data/mime/globs2" || fail "--remove left the file type's globs"

# A folder name that an entry cannot hold is refused, and nothing is written.
odd="$home/a\$b"
mkdir -p "$odd"
cp "$dist/katalox-register.sh" "$odd/"
! register "$odd/katalox-register.sh" 2>/dev/null || fail "folder with \$ accepted"
[ ! -e "$entry" ] || fail "refused folder still wrote an entry"
echo "release folder complete"
