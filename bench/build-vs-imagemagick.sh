#!/usr/bin/env bash
# Times `paltrune-cli build` of the five-page Horizon skin from a 24-megapixel JPEG, each as a
# whole process, beside two yardsticks doing the same job, and prints the ratios:
#   - ImageMagick with its JPEG shrink-on-load (-define jpeg:size=...): read the picture at the
#     DCT scale, -scale it to the page's scale, cut the page out, blend it into each page's layout
#     image through that page's mask, write each page as a 16-bit (RGB555) bitmap;
#   - paltrune_least_work (bench/LeastWork.cpp): the least work the job needs;
# at scales 800 and 100, the same photograph stored on its side with EXIF orientation 6, the same
# photograph stored progressive (beside `djpeg -scale 1/8` of it, its floor), and the peak memory
# of the build.
#   bench/build-vs-imagemagick.sh [BUILD_DIR]     (default: build; a Release build is the fair one)
# Installs ImageMagick and hyperfine with apt when they are missing. Every ratio is measured in
# one run, so a busy machine changes it less than it changes the times.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/app/paltrune-cli
least=$build/bench/paltrune_least_work
horizon=templates/Horizon
pages=(00 01 02 03 99)
[ -x "$cli" ] && [ -x "$least" ] ||
    { echo "no $cli or $least: build first (cmake --build $build)" >&2; exit 1; }
[ -f "$horizon/mask99.bmp" ] || { echo "no five-page template in $horizon" >&2; exit 1; }

if ! [ -x /usr/bin/convert-im6.q16 ] && ! [ -x /usr/bin/magick ] || ! command -v hyperfine >/dev/null ||
    ! command -v djpeg >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        imagemagick hyperfine libjpeg-turbo-progs
fi
# The program itself rather than a wrapper in front of it, so its start-up is what is timed.
if [ -x /usr/bin/magick ]; then im=(/usr/bin/magick)
else im=(/usr/bin/convert-im6.q16)
fi

work=$(realpath -m "$build/bench-build")
app=$work/app
rm -rf "$app" "$work/imagemagick" "$work/least"
mkdir -p "$app/templates" "$app/archive" "$work/imagemagick" "$work/least"
cp -r "$horizon" "$app/templates/"
picture=$work/picture-24mp.jpg
turned=$work/picture-24mp-orientation6.jpg
if [ ! -f "$picture" ] || [ ! -f "$turned" ]; then
    echo "making a 6000 x 4000 JPEG and the same photograph stored on its side ..." >&2
    "${im[@]}" -size 1500x1000 plasma:fractal -resize 6000x4000! -attenuate 0.3 \
        +noise Gaussian -quality 90 -sampling-factor 2x2 "$picture"
    # Stored turned a quarter anticlockwise; EXIF orientation 6 turns it upright again.
    "${im[@]}" "$picture" -rotate -90 -quality 90 -sampling-factor 2x2 "$work/side.jpg"
    python3 - "$work/side.jpg" "$turned" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
ifd = b"II*\x00" + struct.pack("<I", 8) + struct.pack("<H", 1) + \
      struct.pack("<HHIHH", 0x0112, 3, 1, 6, 0) + struct.pack("<I", 0)
payload = b"Exif\x00\x00" + ifd
app1 = b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload
open(sys.argv[2], "wb").write(data[:2] + app1 + data[2:])
PY
    rm -f "$work/side.jpg"
fi
progressive=$work/picture-24mp-progressive.jpg
[ -f "$progressive" ] || jpegtran -progressive -copy all "$picture" >"$progressive"

# At scale s the picture is drawn at 6000/(s/100) x 4000/(s/100); positions 50, 50 centre it.
ours() {  # scale picture
    echo "$cli" --app-dir "$app" build --template Horizon --name bench --picture "$2" \
        --scale "$1" --yes
}
least() {
    echo "$least" "$1" "$horizon" "$work/least" "$2" "${pages[@]}"
}
theirs() {  # the ImageMagick job at scale 800: 750 x 500, the page at (255, 103) of it
    local cmd=("${im[@]}" -define jpeg:size=750x500 "$picture" -scale 750x500! \
        -crop 240x294+255+103 +repage -write mpr:picture +delete)
    for page in "${pages[@]}"; do
        cmd+=("(" "$horizon/template$page.bmp" mpr:picture "$horizon/mask$page.bmp" -composite
              -define bmp:subtype=RGB555 -write "BMP:$work/imagemagick/bench$page.bmp" ")")
    done
    cmd+=(null:)
    printf '%q ' "${cmd[@]}"
}

# Every job once, and the least work's pages against ours: the same job, the same bytes.
for scale in 800 100; do
    $(ours $scale "$picture") >/dev/null
    $(least "$picture" $scale)
    for page in "${pages[@]}"; do
        cmp -s "$app/archive/bench$page.bmp" "$work/least/least$page.bmp" ||
            echo "note: page $page at scale $scale differs from the least work's" >&2
    done
done
eval "$(theirs)"

peak() {  # kilobytes
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}

json=$work/times.json
hyperfine -N --warmup 3 --runs "${RUNS:-15}" --export-json "$json" \
    -n ours800 "$(ours 800 "$picture")" \
    -n imagemagick800 "$(theirs)" \
    -n least800 "$(least "$picture" 800)" \
    -n ours100 "$(ours 100 "$picture")" \
    -n least100 "$(least "$picture" 100)" \
    -n ours800turned "$(ours 800 "$turned")" \
    -n ours100turned "$(ours 100 "$turned")" \
    -n ours800progressive "$(ours 800 "$progressive")" \
    -n djpeg8progressive "djpeg -scale 1/8 -outfile /dev/null $progressive" >&2

median() { jq -r --arg n "$1" '.results[] | select(.command == $n) | .median' "$json"; }
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v a="$(median "$1")" 'BEGIN { printf "%.1f ms", a * 1000 }'; }
echo "medians: ours800 $(ms ours800), imagemagick800 $(ms imagemagick800)," \
     "least800 $(ms least800), ours100 $(ms ours100), least100 $(ms least100)," \
     "turned: ours800 $(ms ours800turned), ours100 $(ms ours100turned)"
echo "scale 800: ours / ImageMagick with shrink-on-load   $(ratio ours800 imagemagick800)   (target <= 0.6)"
echo "scale 800: ours / least work                        $(ratio ours800 least800)   (target <= 1.5)"
echo "scale 100: ours / least work                        $(ratio ours100 least100)   (target <= 1.5)"
echo "orientation 6 / none, scale 800                     $(ratio ours800turned ours800)   (target <= 1.1)"
echo "orientation 6 / none, scale 100                     $(ratio ours100turned ours100)   (target <= 1.1)"
echo "progressive, scale 800: ours / djpeg -scale 1/8     $(ratio ours800progressive djpeg8progressive)   (target <= 1.3)"
for scale in 800 100; do
    for which in picture turned progressive; do
        kb=$(peak $(ours $scale "${!which}"))
        echo "peak memory, scale $scale, $which: $((kb / 1024)) MiB   (target <= 64)"
    done
done
echo "load: $(uptime)"
