#!/usr/bin/env bash
# A short fuzzing run of every fuzz target, by hand (CTest only replays the corpus):
#   scripts/fuzz.sh            60 seconds a target
#   scripts/fuzz.sh 600        ten minutes a target
#   scripts/fuzz.sh 60 fuzz_gif   one target
# Builds the sanitize preset (clang, address and undefined-behaviour sanitizers, -O1) first. Each
# target starts from the shared picture corpus and the tests' own pictures (tests/fixtures/
# pictures/: PNG, WebP, HEIC, AVIF) and keeps what it finds in build-asan/fuzz-corpus/; a crash
# leaves its input in build-asan/fuzz-crashes/, to be replayed with the target and that file as
# its argument.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_bmp fuzz_gif fuzz_png fuzz_webp fuzz_heif fuzz_picture fuzz_template_text
        fuzz_page_pipeline)
fi
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target "${targets[@]}"
corpus=${PALTRUNE_CORPUS_DIR:-$(cd .. && pwd)/shared/corpus}
export LSAN_OPTIONS=suppressions=$(pwd)/fuzz/lsan.supp  # third-party leaks, see the file
status=0
for target in "${targets[@]}"; do
    work=build-asan/fuzz-corpus/$target
    crashes=build-asan/fuzz-crashes/$target
    mkdir -p "$work" "$crashes"
    seeds=()
    for folder in bmp/good bmp/bad gif/good gif/bad jpeg/good jpeg/bad; do
        if [ -d "$corpus/$folder" ]; then
            seeds+=("$corpus/$folder")
        fi
    done
    seeds+=(tests/fixtures/pictures)
    echo "== $target: $seconds s"
    if ! "build-asan/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "${seeds[@]}"; then
        echo "== $target found a crash: see $crashes" >&2
        status=1
    fi
done
exit $status
