#!/usr/bin/env bash
# The installer links nothing of the catalogue program: every function and
# object of the katalox namespace that it holds is either the installer's own
# (katalox::installer::) or one of the generic widgets (their library). The
# same rule must find the catalogue's code in the catalogue program, so the
# check cannot pass for want of symbols.
# Usage: links_no_catalogue_test.sh INSTALLER WIDGETS_LIBRARY CATALOGUE_PROGRAM
set -euo pipefail
installer=$1
widgets=$2
catalogue=$3

# The demangled names a file defines that belong to the katalox namespace
# ("vtable for katalox::X" counts as katalox::X), one a line, sorted.
katalox_names() {
    nm -C --defined-only "$1" | cut -d' ' -f3- |
        sed -E 's/^(vtable|typeinfo|typeinfo name|VTT|guard variable|construction vtable) for //' |
        grep '^katalox::' | LC_ALL=C sort -u
}

# The names of $1 that are neither the installer's own nor a widget's.
foreign_names() {
    katalox_names "$1" | grep -v '^katalox::installer::' |
        LC_ALL=C comm -23 - <(katalox_names "$widgets") || true
}

fail=0
own=$(katalox_names "$installer" | grep -c '^katalox::installer::' || true)
shared=$(katalox_names "$installer" | LC_ALL=C comm -12 - <(katalox_names "$widgets") | wc -l)
if [ "$own" -eq 0 ] || [ "$shared" -eq 0 ]; then
    echo "the installer shows $own names of its own and $shared of the widgets: no symbols to check?"
    fail=1
fi
foreign=$(foreign_names "$installer")
if [ -n "$foreign" ]; then
    echo "the installer holds code of the catalogue program:"
    echo "$foreign" | head -20
    fail=1
fi
if [ -z "$(foreign_names "$catalogue")" ]; then
    echo "the check finds no catalogue code in the catalogue program either"
    fail=1
fi
[ "$fail" -eq 0 ] && echo "the installer: $own names of its own, $shared of the widgets, none of the catalogue"
exit "$fail"
