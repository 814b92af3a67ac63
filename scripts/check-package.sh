#!/usr/bin/env bash
# Packs the built tree as a .deb, unpacks it into a scratch root and runs the installed command
# line there with a scratch HOME: the sample skin is seeded, the installed templates are read, a
# build lands in the user's data folder.
#   scripts/check-package.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/pack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/pack/*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libzip libjpeg libgif libexif libheif1 libqt6widgets6; do
    grep -q "$library" <<<"$depends" || { echo "check-package: Depends lacks $library: $depends" >&2; exit 1; }
done
dpkg -x "$deb" "$work/root"
usr="$work/root/usr"
for f in bin/paltrune bin/paltrune-cli share/applications/paltrune.desktop \
         share/mime/packages/paltrune.xml share/man/man1/paltrune-cli.1 \
         share/icons/hicolor/16x16/apps/paltrune.png share/icons/hicolor/32x32/apps/paltrune.png \
         share/icons/hicolor/128x128/apps/paltrune.png share/paltrune/templates/Classic/mask00.bmp \
         share/doc/paltrune/copyright "share/paltrune/archive/Autumn Lake00.bmp"; do
    [ -e "$usr/$f" ] || { echo "check-package: $f is not in the package" >&2; exit 1; }
done

export HOME="$work/home"
unset XDG_DATA_HOME PALTRUNE_DEVICE PALTRUNE_STORAGE_CARD
mkdir -p "$HOME"
cli="$usr/bin/paltrune-cli"
[ "$("$cli" list)" = "Autumn Lake" ] || { echo "check-package: list did not show the sample skin" >&2; exit 1; }
"$cli" build --template Classic --picture resources/landscape.jpg --name Packed >/dev/null
data="$HOME/.local/share/paltrune"
[ "$("$cli" list | tr '\n' ,)" = "Autumn Lake,Packed," ] || { echo "check-package: the built skin is not listed" >&2; exit 1; }
[ -f "$data/archive/Packed00.bmp" ] || { echo "check-package: the build did not land in $data" >&2; exit 1; }
# libheif is opened only when a HEIF picture is decoded (so Depends names it by hand): one decodes.
"$cli" build --template Classic --picture tests/fixtures/pictures/heic-opaque.heic --name PackedHeic >/dev/null
[ -f "$data/archive/PackedHeic00.bmp" ] || { echo "check-package: the HEIC build did not land" >&2; exit 1; }
[ ! -e "$usr/bin/archive" ] || { echo "check-package: the installed tree was written to" >&2; exit 1; }
echo "check-package: $(basename "$deb") installs and runs (Depends: $depends)"
