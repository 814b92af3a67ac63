#!/usr/bin/env bash
# Installs the Debian packages Paltrune builds, runs and tests with; does nothing when all are there.
# cpack's .deb needs file(1) and dpkg-shlibdeps for the Depends line; a bare Debian has neither.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-dev
    qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
    libturbojpeg0-dev libjpeg62-turbo-dev libgif-dev libexif-dev libpng-dev
    libwebp-dev libheif-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
    libzip-dev libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
    help2man dpkg-dev file libjpeg-turbo-progs
    xvfb xauth fonts-liberation
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
