#!/usr/bin/env bash
# Installs what is missing, builds Paltrune and starts it on its ready app folder, build/app/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
app=build/app
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<MSG
Paltrune is built in $app/, but this machine has no display to show its window on.
Run it under a virtual display instead:
    xvfb-run -a -s "-screen 0 1280x1024x24" $app/paltrune
or on a machine with a desktop:
    $app/paltrune
MSG
    exit 1
fi
exec "$app/paltrune" "$@"
