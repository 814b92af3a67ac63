#!/usr/bin/env bash
# Times `paltrune-cli build` of the three-page Classic skin from a 12-megapixel JPEG, as a whole
# process, beside one ImageMagick process doing the same work: read the JPEG, scale it to one
# eighth, cut the page out of its middle, blend it into each page's layout image through that
# page's mask and write each page as a 16-bit (RGB555 bit-fields) bitmap.
#   bench/build-vs-imagemagick.sh [BUILD_DIR]     (default: build; a Release build is the fair one)
# Installs ImageMagick with apt when it is missing; uses hyperfine when present.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/app/paltrune-cli
classic=templates/Classic
[ -x "$cli" ] || { echo "no $cli: build first (cmake --build $build)" >&2; exit 1; }
[ -f "$classic/mask02.bmp" ] || { echo "no three-page template in $classic" >&2; exit 1; }

if [ ! -x /usr/bin/convert ] && ! command -v magick >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends imagemagick
fi
# The program itself rather than a wrapper in front of it, so its start-up is what is timed.
if command -v magick >/dev/null; then im=(magick)
else im=(/usr/bin/convert)
fi

work=$(realpath -m "$build/bench-build")
app=$work/app
rm -rf "$app"
mkdir -p "$app/templates" "$app/archive" "$work/imagemagick"
cp -r "$classic" "$app/templates/"
picture=$work/picture-12mp.jpg
if [ ! -f "$picture" ]; then
    echo "making a 4000 x 3000 JPEG ..." >&2
    "${im[@]}" -size 1000x750 plasma:fractal -resize 4000x3000! -attenuate 0.3 +noise Gaussian \
        -quality 90 "$picture"
fi

# Scale 800 draws the picture at 500 x 375; positions 50, 50 put its corner at (-130, -40).
# --yes: every run replaces the skin the run before it built.
ours=("$cli" --app-dir "$app" build --template Classic --name bench --picture "$picture"
      --scale 800 --yes)
theirs=("${im[@]}" "$picture" -resize 12.5% -crop 240x294+130+40 +repage -write mpr:picture
        +delete)
for page in 00 01 02; do
    theirs+=("(" "$classic/template$page.bmp" mpr:picture "$classic/mask$page.bmp" -composite
             -define bmp:subtype=RGB555 -write "BMP:$work/imagemagick/bench$page.bmp" ")")
done
theirs+=(null:)

"${ours[@]}" >/dev/null
"${theirs[@]}"
ls -l "$app/archive"/bench0?.bmp "$work/imagemagick"/bench0?.bmp >&2

quote() { printf '%q ' "$@"; }
if command -v hyperfine >/dev/null; then
    hyperfine --warmup 2 --runs 15 -N "$(quote "${ours[@]}")" "$(quote "${theirs[@]}")" \
        2>/dev/null ||
        hyperfine --warmup 2 --runs 15 "$(quote "${ours[@]}")" "$(quote "${theirs[@]}")"
else
    for name in ours theirs; do
        declare -n cmd=$name
        start=$(date +%s%N)
        for _ in 1 2 3 4 5; do "${cmd[@]}" >/dev/null; done
        echo "$name: $(( ($(date +%s%N) - start) / 5000000 )) ms a run"
    done
fi
