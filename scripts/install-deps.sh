#!/usr/bin/env bash
# Installs the Debian packages katalox needs to build, run and test.
# With --ci also clang 14 with libFuzzer and the sanitizers' runtime and
# clang-format, which the continuous integration (.ci/run) needs.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-translations-l10n libgl-dev libxcb1-dev libfontconfig-dev libpng-dev
    libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev sqlite3
    fonts-liberation xvfb xauth poppler-utils dbus-daemon
    cups cups-client cups-bsd printer-driver-cups-pdf libcups2-dev
    desktop-file-utils shared-mime-info libglib2.0-bin appstream man-db
    dpkg-dev file binutils lintian librsvg2-bin shellcheck
    libyaz-dev yaz libxml2-dev python3
)
if [ "${1:-}" = "--ci" ]; then
    packages+=(clang-14 libclang-rt-14-dev llvm-14 clang-format-14)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
