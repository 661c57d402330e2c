#!/usr/bin/env bash
# Installs what katalox needs, builds it and starts the catalogue program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec "${KATALOX_BUILD_DIR:-build}/bin/katalox"
