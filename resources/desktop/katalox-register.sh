#!/bin/sh
# Registers the katalox of this folder with the desktop of the user who runs
# it, without root: the menu entry (starting this folder's katalox by its full
# path), the icons and the file type of works files, so a double click on a
# .KXB file opens it. Run it again after moving the folder;
# "katalox-register.sh --remove" takes the entries away again.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
icons=$data/icons/hicolor
entry=$data/applications/katalox.desktop

refresh() {
    update-mime-database "$data/mime" >/dev/null 2>&1 || true
    if command -v update-desktop-database >/dev/null 2>&1; then
        update-desktop-database "$data/applications" >/dev/null 2>&1 || true
    fi
}

if [ "${1:-}" = "--remove" ]; then
    rm -f "$entry" "$data/mime/packages/katalox-works.xml" \
        "$icons/scalable/apps/katalox.svg" "$icons/32x32/apps/katalox.png" \
        "$icons/scalable/mimetypes/application-x-katalox-works.svg"
    refresh
    echo "katalox is no longer registered."
    exit 0
fi

# The entry quotes the path; these characters would need escapes that
# desktops do not all read alike.
case $here in
*[\"\`\$\\%]* | *"
"*)
    echo "katalox-register.sh: the folder name \"$here\" holds a character that a desktop entry cannot take (\" \` \$ \\ %)." >&2
    exit 1
    ;;
esac

mkdir -p "$data/applications" "$data/mime/packages" "$icons/scalable/apps" \
    "$icons/32x32/apps" "$icons/scalable/mimetypes"
cp "$here/katalox.svg" "$icons/scalable/apps/katalox.svg"
cp "$here/katalox.png" "$icons/32x32/apps/katalox.png"
cp "$here/application-x-katalox-works.svg" "$icons/scalable/mimetypes/"
cp "$here/katalox-works.xml" "$data/mime/packages/katalox-works.xml"
# & and | mean something in the replacement of sed.
path=$(printf '%s\n' "$here" | sed 's/[&|]/\\&/g')
sed -e "s|^Exec=katalox |Exec=\"$path/katalox\" |" -e "s|^TryExec=katalox\$|TryExec=$path/katalox|" \
    "$here/katalox.desktop" >"$entry.tmp"
mv "$entry.tmp" "$entry"
refresh
if command -v xdg-mime >/dev/null 2>&1; then
    xdg-mime default katalox.desktop application/x-katalox-works
elif command -v gio >/dev/null 2>&1; then
    gio mime application/x-katalox-works katalox.desktop >/dev/null
fi
echo "katalox from $here is registered: menu entry $entry"
