#!/usr/bin/env bash
# Times `paltrune-cli compose` of one page from a 12-megapixel JPEG beside ImageMagick doing the
# same: scale the picture to one eighth, cut the page out of its middle, blend it into the layout
# image through the mask and write a 16-bit (RGB555 bit-fields) bitmap.
#   bench/compose-vs-imagemagick.sh [BUILD_DIR]     (default: build)
# Installs ImageMagick with apt when it is missing; uses hyperfine when present.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/app/paltrune-cli
[ -x "$cli" ] || { echo "no $cli: build first (cmake --build $build)" >&2; exit 1; }

if ! command -v magick >/dev/null && ! command -v convert >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends imagemagick
fi
# The program itself rather than a wrapper in front of it, so its start-up is what is timed.
if command -v magick >/dev/null; then im=(magick)
elif [ -x /usr/bin/convert ]; then im=(/usr/bin/convert)
else im=(convert)
fi

work=$build/bench-compose
mkdir -p "$work"
picture=$work/picture-12mp.jpg
if [ ! -f "$picture" ]; then
    echo "making a 4000 x 3000 JPEG ..." >&2
    "${im[@]}" -size 1000x750 plasma:fractal -resize 4000x3000! -attenuate 0.3 +noise Gaussian \
        -quality 90 "$picture"
fi
template=$build/app/templates/Classic/template00.bmp
mask=$build/app/templates/Classic/mask00.bmp
if [ ! -f "$template" ] || [ ! -f "$mask" ]; then
    template=$work/template00.bmp
    mask=$work/mask00.bmp
    "${im[@]}" -size 240x294 gradient:navy-orange -type TrueColor BMP3:"$template"
    "${im[@]}" -size 240x294 radial-gradient:white-black -type TrueColor BMP3:"$mask"
fi

# Scale 800 draws the picture at 500 x 375; positions 50, 50 put its corner at (-130, -40).
ours=("$cli" compose --template "$template" --mask "$mask" --picture "$picture" --scale 800
      -o "$work/ours.bmp")
theirs=("${im[@]}" "$picture" -resize 12.5% -crop 240x294+130+40 +repage "$template" +swap
        "$mask" -composite -define bmp:subtype=RGB555 BMP:"$work/imagemagick.bmp")

quote() { printf '%q ' "$@"; }
if command -v hyperfine >/dev/null; then
    hyperfine --warmup 2 --runs 10 -N "$(quote "${ours[@]}")" "$(quote "${theirs[@]}")" 2>/dev/null \
        || hyperfine --warmup 2 --runs 10 "$(quote "${ours[@]}")" "$(quote "${theirs[@]}")"
else
    for name in ours theirs; do
        declare -n cmd=$name
        start=$(date +%s%N)
        for _ in 1 2 3 4 5; do "${cmd[@]}" >/dev/null; done
        echo "$name: $(( ($(date +%s%N) - start) / 5000000 )) ms a run"
    done
fi
