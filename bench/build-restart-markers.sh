#!/usr/bin/env bash
# Times `paltrune-cli build` of the five-page Horizon skin from a 24-megapixel JPEG with restart
# markers on every row of MCUs (`jpegtran -restart 1`, as some cameras write them) against the
# same photograph without them, each as a whole process on four cores, at scales 800 (the page
# from the 1/8 level) and 100 (the page from the middle of the whole picture), checks that both
# give the same pages, byte for byte, and prints each ratio (target: with markers at most 0.5 of
# the time without).
#   bench/build-restart-markers.sh [BUILD_DIR]     (default: build; a Release build is the fair one)
#   CPUS=0-3 RUNS=15 bench/build-restart-markers.sh
# Installs ImageMagick (for the picture), jpegtran, hyperfine and jq with apt when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cpus=${CPUS:-0-3}
cli=$build/app/paltrune-cli
horizon=templates/Horizon
pages=(00 01 02 03 99)
[ -x "$cli" ] || { echo "no $cli: build first (cmake --build $build)" >&2; exit 1; }
[ -f "$horizon/mask99.bmp" ] || { echo "no five-page template in $horizon" >&2; exit 1; }
if ! [ -x /usr/bin/convert-im6.q16 ] && ! [ -x /usr/bin/magick ] || ! command -v hyperfine >/dev/null ||
    ! command -v jpegtran >/dev/null || ! command -v jq >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        imagemagick hyperfine libjpeg-turbo-progs jq
fi
if [ -x /usr/bin/magick ]; then im=(/usr/bin/magick)
else im=(/usr/bin/convert-im6.q16)
fi

work=$(realpath -m "$build/bench-restarts")
mkdir -p "$work"
picture=$work/picture-24mp.jpg
marked=$work/picture-24mp-restart.jpg
if [ ! -f "$picture" ]; then
    echo "making a 6000 x 4000 JPEG ..." >&2
    "${im[@]}" -size 1500x1000 plasma:fractal -resize 6000x4000! -attenuate 0.3 \
        +noise Gaussian -quality 90 -sampling-factor 2x2 "$picture"
fi
[ -f "$marked" ] || jpegtran -restart 1 -copy all "$picture" >"$marked"

for which in plain marked; do
    rm -rf "$work/$which"
    mkdir -p "$work/$which/templates" "$work/$which/archive"
    cp -r "$horizon" "$work/$which/templates/"
done
ours() {  # app scale picture
    echo taskset -c "$cpus" "$cli" --app-dir "$work/$1" build --template Horizon --name bench \
        --picture "$3" --scale "$2" --yes
}

# The same pages from both files.
for scale in 800 100; do
    $(ours plain $scale "$picture") >/dev/null
    $(ours marked $scale "$marked") >/dev/null
    for page in "${pages[@]}"; do
        cmp -s "$work/plain/archive/bench$page.bmp" "$work/marked/archive/bench$page.bmp" ||
            { echo "page $page at scale $scale differs between the two files" >&2; exit 1; }
    done
done
echo "pages equal, byte for byte, at scales 800 and 100" >&2

json=$work/times.json
hyperfine -N --warmup 3 --runs "${RUNS:-15}" --export-json "$json" \
    -n plain800 "$(ours plain 800 "$picture")" -n marked800 "$(ours marked 800 "$marked")" \
    -n plain100 "$(ours plain 100 "$picture")" -n marked100 "$(ours marked 100 "$marked")" >&2

median() { jq -r --arg n "$1" '.results[] | select(.command == $n) | .median' "$json"; }
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v a="$(median "$1")" 'BEGIN { printf "%.1f ms", a * 1000 }'; }
for scale in 800 100; do
    echo "scale $scale on cores $cpus: with markers $(ms marked$scale), without $(ms plain$scale):" \
         "ratio $(ratio marked$scale plain$scale)   (target <= 0.5)"
done
echo "load: $(uptime)"
