#!/usr/bin/env bash
# Times `paltrune-cli build` of the five-page Horizon skin from a 12-megapixel picture in PNG,
# WebP, HEIC and AVIF, each as a whole process, beside the format library's own tool decoding the
# same file alone (libpng's whole decode, bench/PngFullDecode.cpp; dwebp; heif-convert to the
# cheapest output it writes, y4m), and prints each ratio (target <= 1.2); and the PNG and WebP
# builds at the picture's own size at its top, whose pages need only its top rows.
#   bench/build-vs-decoders.sh [BUILD_DIR]     (default: build; a Release build is the fair one)
# Installs the encoders, the tools, ImageMagick (for the picture), hyperfine and jq with apt when
# they are missing. Every ratio is measured in one run, so a busy machine changes it less than it
# changes the times.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/app/paltrune-cli
pngdecode=$build/bench/paltrune_png_decode
horizon=templates/Horizon
[ -x "$cli" ] && [ -x "$pngdecode" ] ||
    { echo "no $cli or $pngdecode: build first (cmake --build $build)" >&2; exit 1; }
[ -f "$horizon/mask99.bmp" ] || { echo "no five-page template in $horizon" >&2; exit 1; }
missing=()
for tool in convert cwebp dwebp heif-enc heif-convert hyperfine jq; do
    command -v $tool >/dev/null || missing+=($tool)
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        imagemagick webp libheif-examples hyperfine jq
fi

work=$(realpath -m "$build/bench-decoders")
app=$work/app
rm -rf "$app"
mkdir -p "$app/templates" "$app/archive"
cp -r "$horizon" "$app/templates/"
if [ ! -f "$work/picture.avif" ]; then
    echo "making a 4000 x 3000 picture in each format (the AVIF takes a while) ..." >&2
    convert -size 1000x750 plasma:fractal -resize 4000x3000! -attenuate 0.3 +noise Gaussian \
        -depth 8 "$work/picture.png"
    cwebp -quiet -q 90 "$work/picture.png" -o "$work/picture.webp"
    heif-enc -q 90 "$work/picture.png" -o "$work/picture.heic" >/dev/null
    heif-enc -A -q 90 "$work/picture.png" -o "$work/picture.avif" >/dev/null
fi
out=/dev/shm/paltrune-bench-decoders.$$
trap 'rm -f "$out".*' EXIT

ours() {  # picture
    echo "$cli" --app-dir "$app" build --template Horizon --name bench --picture "$1" --yes
}
json=$work/times.json
hyperfine -N --warmup 2 --runs "${RUNS:-10}" --export-json "$json" \
    -n png "$(ours "$work/picture.png")" -n libpng "$pngdecode $work/picture.png" \
    -n webp "$(ours "$work/picture.webp")" -n dwebp "dwebp -quiet $work/picture.webp -ppm -o $out.ppm" \
    -n heic "$(ours "$work/picture.heic")" -n heif-convert-heic "heif-convert --quiet $work/picture.heic $out.y4m" \
    -n avif "$(ours "$work/picture.avif")" -n heif-convert-avif "heif-convert --quiet $work/picture.avif $out.y4m" \
    -n png-top "$(ours "$work/picture.png") --scale 100 --vpos 0" \
    -n webp-top "$(ours "$work/picture.webp") --scale 100 --vpos 0" >&2

median() { jq -r --arg n "$1" '.results[] | select(.command == $n) | .median' "$json"; }
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v a="$(median "$1")" 'BEGIN { printf "%.0f ms", a * 1000 }'; }
for pair in png:libpng webp:dwebp heic:heif-convert-heic avif:heif-convert-avif; do
    a=${pair%%:*} b=${pair#*:}
    echo "$a: build $(ms "$a"), $b $(ms "$b"): ratio $(ratio "$a" "$b")   (target <= 1.2)"
done
# At the picture's own size at its top, the pages need its top 294 rows alone.
for pair in png-top:libpng webp-top:dwebp; do
    a=${pair%%:*} b=${pair#*:}
    echo "$a: build $(ms "$a"), $b $(ms "$b"): ratio $(ratio "$a" "$b")   (the top rows alone)"
done
echo "load: $(uptime)"
