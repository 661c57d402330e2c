#!/usr/bin/env bash
# Renders the PNG sizes of the hicolor icon theme from the two drawings here
# (needs rsvg-convert from librsvg2-bin). Run it after changing a drawing and
# commit the pictures. The program's 32x32 picture is resources/ICON1.png,
# drawn by hand, so that size is not rendered for the program's icon.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
    if [ "$size" != 32 ]; then
        rsvg-convert -w "$size" -h "$size" katalox.svg -o "katalox-$size.png"
    fi
    rsvg-convert -w "$size" -h "$size" application-x-katalox-works.svg \
        -o "application-x-katalox-works-$size.png"
done
