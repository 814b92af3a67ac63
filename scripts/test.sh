#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh              gcc, optimised with debug info, in build/
#   scripts/test.sh --sanitize   clang with address and undefined-behaviour sanitizers, in build-asan/
#   scripts/test.sh --windows    the 32-bit Windows build (scripts/build-windows.sh), under wine,
#                                and its setup program's round trip
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--windows" ]; then
    t0=$(date +%s)
    scripts/build-windows.sh
    t1=$(date +%s)
    # wine maps Unix file names through the locale's character set; a bare root has no locale, and
    # every name beyond ASCII would then be lost on its way to the program.
    export LC_ALL=C.UTF-8
    export WINEPREFIX=$PWD/build-win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # wine's Recycle Bin is the freedesktop trash of the data folder below: the tests' deletions
    # land in the build's own, not in the user's.
    export XDG_DATA_HOME=$PWD/build-win/host-data
    # wine gives a program a console only on a terminal, and the console tests need one: script(1)
    # lends it. Now and then a wine process stays after its test passed (about once a run); the
    # timeout and a retry absorb that.
    wineserver -p 600 2>/dev/null || true  # one may be running for this prefix already
    # wine hands no QT_ variable of Linux to a Windows program; the prefix's own environment
    # tells the GUI tests' Qt to draw offscreen, with fonts it has no Windows way to find there.
    for setting in QT_QPA_PLATFORM=offscreen \
        'QT_QPA_FONTDIR=Z:\usr\share\fonts\truetype\liberation'; do
        wine reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f >/dev/null 2>&1
    done
    log=build-win/ctest.log
    rc=0
    script -qec "ctest --test-dir build-win -j ${JOBS:-$(nproc)} --timeout 30 --repeat until-pass:3 \
        --output-on-failure >'$log' 2>&1" /dev/null </dev/null >/dev/null || rc=$?
    sed -n '/tests passed/,$p' "$log"
    for name in QT_QPA_PLATFORM QT_QPA_FONTDIR; do
        wine reg delete 'HKCU\Environment' /v "$name" /f >/dev/null 2>&1 || true
    done
    wineserver -k || true
    # The setup program and the portable zip, each in a wine prefix of its own.
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win/CMakeCache.txt)
    tests/windows/installer-round-trip.sh "build-win/paltrune-$version-setup.exe" \
        "build-win/paltrune-$version-win32.zip" || rc=1
    echo "test.sh --windows: build $((t1 - t0)) s, tests under wine $(($(date +%s) - t1)) s" >&2
    exit $rc
fi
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
