#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh              gcc, optimised with debug info, in build/
#   scripts/test.sh --sanitize   clang with address and undefined-behaviour sanitizers, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset=release
if [ "${1:-}" = "--sanitize" ]; then
    preset=sanitize
fi
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
if [ "$preset" = release ]; then
    scripts/check-package.sh build
fi
