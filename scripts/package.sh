#!/usr/bin/env bash
# Builds the Debian package of katalox in Release mode into build-package/
# (or $KATALOX_PACKAGE_DIR): katalox_VERSION-1_ARCH.deb with stripped
# programs, katalox-dbgsym_VERSION-1_ARCH.ddeb with their debug information,
# then lists the package and runs lintian on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir="${KATALOX_PACKAGE_DIR:-build-package}"

# Debian's hardening flags; -g so that the debug package has something to hold.
export CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" \
    -DKATALOX_TESTS=OFF "$@"
cmake --build "$build_dir" --parallel
(cd "$build_dir" && cpack -G DEB)

deb=$(ls "$build_dir"/katalox_*.deb)
ddeb=$(ls "$build_dir"/katalox-dbgsym_*.ddeb)

# CPack 3.25 writes the debug package's md5sums with the paths of its own
# staging folder and leaves the debug files executable; mend both and share
# the documentation of katalox, as Debian's debug packages do.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --raw-extract "$ddeb" "$unpacked"
find "$unpacked/usr/lib/debug" -type f -exec chmod 0644 {} +
mkdir -p "$unpacked/usr/share/doc"
ln -s katalox "$unpacked/usr/share/doc/katalox-dbgsym"
(cd "$unpacked" && find usr -type f -exec md5sum {} + | LC_ALL=C sort -k 2) >"$unpacked/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zxz --build "$unpacked" "$ddeb" >/dev/null

dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
ls -l "$deb" "$ddeb"
lintian --info --display-info "$deb" "$ddeb"
