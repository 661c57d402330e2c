#!/usr/bin/env bash
# The release folder holds the programs, a valid desktop entry that opens
# works files, the icon and a file type that the MIME database takes.
set -euo pipefail
dist="$1"
icon="$2"
fail() { echo "FAIL: $*"; exit 1; }

for program in katalox kxtool install; do
    [ -x "$dist/$program" ] || fail "$program missing or not executable"
done
for file in katalox.desktop katalox.png katalox-works.xml; do
    [ -f "$dist/$file" ] || fail "$file missing"
done
cmp -s "$icon" "$dist/katalox.png" || fail "katalox.png is not the program's icon"

desktop-file-validate "$dist/katalox.desktop" || fail "desktop entry not valid"
grep -qx 'Exec=katalox %f' "$dist/katalox.desktop" || fail "Exec does not pass the file"
grep -qx 'Categories=Office;' "$dist/katalox.desktop" || fail "category"
grep -qx 'MimeType=application/x-katalox-works;' "$dist/katalox.desktop" || fail "MimeType"
grep -q '^Name=.*Bibliothekskatalog' "$dist/katalox.desktop" || fail "German name"

mime=$(mktemp -d)
trap 'rm -rf "$mime"' EXIT
mkdir -p "$mime/packages"
cp "$dist/katalox-works.xml" "$mime/packages/"
update-mime-database "$mime" >/dev/null 2>&1 || fail "MIME database refuses the type"
grep -q '^50:application/x-katalox-works:\*\.kxb$' "$mime/globs2" || fail "*.kxb"
grep -q '^50:application/x-katalox-works:\*\.KXB' "$mime/globs2" || fail "*.KXB"
echo "release folder complete"
