#!/usr/bin/env bash
# Cross-builds the core, paltrune-cli.exe and the core and command-line tests for 32-bit Windows
# with Debian's mingw-w64, into build-win/ (the ready app folder is build-win/app/).
#
# Everything comes from Debian: the toolchain and wine as packages, libjpeg-turbo, giflib,
# libexif, libpng, FreeType, libwebp, libde265, dav1d, libheif and GoogleTest as Debian source packages
# built here as static libraries. Those libraries are kept in build-win/third-party/, so a second
# run only builds the project.
#
#   scripts/build-windows.sh      JOBS (default: the number of processors) limits the compiles
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$(pwd)
OUT=$SRC/build-win
DEPS=$OUT/third-party
PREFIX=$DEPS/prefix
TRIPLE=i686-w64-mingw32
JOBS=${JOBS:-$(nproc)}
TOOLCHAIN=$OUT/i686-w64-mingw32.cmake
# wine maps Unix file names through the locale's character set; a bare root has no locale, and
# every name beyond ASCII would then be lost on its way to the program.
export LC_ALL=C.UTF-8
export WINEPREFIX=$OUT/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
stamp() { echo "== $(date +%T) $*" >&2; }
t0=$(date +%s)

# 1. Packages: the Linux build's own (headers of CLI11 and the JSON library are shared), the
#    toolchain, wine with its 32-bit half, and what the third-party builds need.
stamp "packages"
scripts/install-deps.sh
packages=(mingw-w64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix wine wine32:i386 wine64
    nasm meson dpkg-dev autoconf automake libtool autopoint gettext libz-mingw-w64-dev googletest
    bsdutils nsis)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
have_sources() { apt-cache showsrc giflib 2>/dev/null | grep -q '^Package: giflib'; }
if [ ${#missing[@]} -gt 0 ] || ! have_sources; then
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
    # Source packages from the machine's own mirror: a deb-src twin of each binary entry.
    if [ -f /etc/apt/sources.list.d/debian.sources ] &&
        [ ! -f /etc/apt/sources.list.d/debian-src.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    fi
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list &&
        ! grep -q '^deb-src ' /etc/apt/sources.list; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
            $sudo tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    $sudo apt-get update -qq
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}" >&2
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
    fi
fi
t1=$(date +%s)

# 2. The toolchain file: i686 with SSE2 doubles (x87's 80-bit registers would change page bytes),
#    one static executable, wine to run what the build runs (the sample skin, test discovery).
mkdir -p "$DEPS/src" "$DEPS/build" "$PREFIX/include" "$PREFIX/lib" "$PREFIX/share/cmake"
cat >"$TOOLCHAIN.new" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER   $TRIPLE-gcc-posix)
set(CMAKE_CXX_COMPILER $TRIPLE-g++-posix)
set(CMAKE_RC_COMPILER  $TRIPLE-windres)
set(CMAKE_AR           $TRIPLE-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       $TRIPLE-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_C_FLAGS_INIT   "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_FIND_ROOT_PATH /usr/$TRIPLE $PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} $PREFIX/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
set(ZLIB_USE_STATIC_LIBS ON)
# Static, and stripped: the debug information would make the program some 60 MB.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
EOF
if cmp -s "$TOOLCHAIN.new" "$TOOLCHAIN"; then rm "$TOOLCHAIN.new"; else mv "$TOOLCHAIN.new" "$TOOLCHAIN"; fi

# 3. Third-party sources from Debian (libzip takes Debian's zlib for Windows); when the newest version is gone from the mirror, the next
#    listed one is taken.
fetch_source() {  # package folder-glob
    [ -n "$(find "$DEPS/src" -maxdepth 1 -type d -name "$2" | head -1)" ] && return 0
    (cd "$DEPS/src" && apt-get source -qq "$1" >/dev/null 2>&1) && return 0
    for v in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -rV); do
        (cd "$DEPS/src" && apt-get source -qq "$1=$v" >/dev/null 2>&1) && return 0
    done
    echo "build-windows: the source package $1 could not be fetched" >&2
    return 1
}
source_dir() { find "$DEPS/src" -maxdepth 1 -type d -name "$1" | sort | tail -1; }
cross_cmake() {  # name source-dir cmake-arguments...
    local name=$1 dir=$2
    shift 2
    cmake -Wno-dev -S "$dir" -B "$DEPS/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" >/dev/null
    cmake --build "$DEPS/build/$name" -j "$JOBS" >/dev/null
    cmake --install "$DEPS/build/$name" >/dev/null
}

if [ ! -f "$PREFIX/lib/libturbojpeg.a" ]; then
    stamp "libjpeg-turbo"
    fetch_source libjpeg-turbo 'libjpeg-turbo-*'
    cross_cmake jpeg "$(source_dir 'libjpeg-turbo-*')" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=ON -DWITH_SIMD=ON
fi
if [ ! -f "$PREFIX/lib/libgif.a" ]; then
    stamp "giflib"
    fetch_source giflib 'giflib-*'
    g=$(source_dir 'giflib-*')
    mkdir -p "$DEPS/build/gif"
    for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
        $TRIPLE-gcc-posix -std=gnu99 -O2 -c "$g/$f.c" -o "$DEPS/build/gif/$f.o"
    done
    install -m644 "$g/gif_lib.h" "$PREFIX/include/"
    $TRIPLE-ar rcs "$PREFIX/lib/libgif.a.new" "$DEPS"/build/gif/*.o
    mv "$PREFIX/lib/libgif.a.new" "$PREFIX/lib/libgif.a"
fi
if [ ! -f "$PREFIX/lib/libexif.a" ]; then
    stamp "libexif"
    fetch_source libexif 'libexif-*'
    e=$(source_dir 'libexif-*')
    [ -x "$e/configure" ] || (cd "$e" && autoreconf -fi >/dev/null 2>&1)
    rm -rf "$DEPS/build/exif" && mkdir -p "$DEPS/build/exif"
    (cd "$DEPS/build/exif" &&
        "$e/configure" -q --host=$TRIPLE --prefix="$PREFIX" --enable-static --disable-shared \
            --disable-nls --disable-docs CC=$TRIPLE-gcc-posix >/dev/null &&
        make -s -j "$JOBS" -C libexif >/dev/null && make -s install-pkgconfigDATA >/dev/null &&
        make -s -C libexif install >/dev/null)
fi
if [ ! -f "$PREFIX/lib/libzip.a" ]; then
    stamp "libzip"
    fetch_source libzip 'libzip-*'
    cross_cmake zip "$(source_dir 'libzip-*')" -DBUILD_SHARED_LIBS=OFF -DENABLE_BZIP2=OFF \
        -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF \
        -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_OSSFUZZ=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_DOC=OFF
fi
if [ ! -f "$PREFIX/lib/libpng.a" ]; then
    stamp "libpng (tests)"
    fetch_source libpng1.6 'libpng1.6-*'
    cross_cmake png "$(source_dir 'libpng1.6-*')" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
        -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
        -DSKIP_INSTALL_EXECUTABLES=ON
fi
if [ ! -f "$PREFIX/lib/libfreetype.a" ]; then
    # The contact sheet's labels, set in a font of the Windows Fonts folder.
    stamp "freetype"
    fetch_source freetype 'freetype-*'
    # Debian's zlib, not FreeType's own copy, whose symbols clash with it in one static link.
    cross_cmake freetype "$(source_dir 'freetype-*')" -DBUILD_SHARED_LIBS=OFF \
        -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi
if [ ! -f "$PREFIX/lib/libwebpdemux.a" ]; then
    stamp "libwebp"
    fetch_source libwebp 'libwebp-*'
    cross_cmake webp "$(source_dir 'libwebp-*')" -DBUILD_SHARED_LIBS=OFF \
        -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
        -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
        -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
fi
if [ ! -f "$PREFIX/lib/libde265.a" ]; then
    stamp "libde265"
    fetch_source libde265 'libde265-*'
    cross_cmake de265 "$(source_dir 'libde265-*')" -DBUILD_SHARED_LIBS=OFF -DENABLE_SDL=OFF \
        -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
fi
if [ ! -f "$PREFIX/lib/libdav1d.a" ]; then
    # No logging: on 32 bits dav1d would tell stderr, at every AVIF, that it lowered libheif's
    # frame size limit (to 8192 x 8192).
    stamp "dav1d"
    fetch_source dav1d 'dav1d-*'
    cat >"$DEPS/build/meson-cross.txt" <<EOF
[binaries]
c = '$TRIPLE-gcc-posix'
ar = '$TRIPLE-gcc-ar-posix'
strip = '$TRIPLE-strip'
windres = '$TRIPLE-windres'
exe_wrapper = 'wine'
[built-in options]
c_args = ['-msse2', '-mfpmath=sse', '-mstackrealign']
[host_machine]
system = 'windows'
cpu_family = 'x86'
cpu = 'i686'
endian = 'little'
EOF
    rm -rf "$DEPS/build/dav1d"
    meson setup "$DEPS/build/dav1d" "$(source_dir 'dav1d-*')" \
        --cross-file "$DEPS/build/meson-cross.txt" --prefix="$PREFIX" --libdir=lib \
        --buildtype=release -Ddefault_library=static -Denable_tools=false -Denable_tests=false \
        -Denable_examples=false -Denable_docs=false -Dlogging=false >/dev/null
    meson compile -C "$DEPS/build/dav1d" -j "$JOBS" >/dev/null
    meson install -C "$DEPS/build/dav1d" >/dev/null
fi
if [ ! -f "$PREFIX/lib/libheif.a" ]; then
    stamp "libheif"
    fetch_source libheif 'libheif-*'
    cross_cmake heif "$(source_dir 'libheif-*')" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
        -DENABLE_PLUGIN_LOADING=OFF -DWITH_EXAMPLES=OFF -DWITH_GDK_PIXBUF=OFF \
        -DWITH_LIBDE265=ON -DWITH_DAV1D=ON -DWITH_X265=OFF -DWITH_AOM_DECODER=OFF \
        -DWITH_AOM_ENCODER=OFF -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF \
        -DCMAKE_C_FLAGS=-DLIBDE265_STATIC_BUILD -DCMAKE_CXX_FLAGS=-DLIBDE265_STATIC_BUILD
fi
if [ ! -f "$PREFIX/lib/libgmock.a" ]; then
    stamp "googletest (tests)"
    cross_cmake gtest /usr/src/googletest -DBUILD_GMOCK=ON
fi
# What each library was built from, for the notices and the lag check of the installer stage.
mkdir -p "$DEPS/sources"
for dsc in "$DEPS"/src/*.dsc; do
    s=$(sed -n 's/^Source: //p' "$dsc")
    v=$(sed -n 's/^Version: //p' "$dsc")
    u=${v#*:}
    echo "$v" >"$DEPS/sources/$s.version"
    cp "$DEPS/src/$s-${u%-*}/debian/copyright" "$DEPS/sources/$s.copyright"
done
# Header-only libraries: their headers and CMake files, relocated into the prefix.
cp -r /usr/include/CLI /usr/include/nlohmann "$PREFIX/include/"
cp -r /usr/share/cmake/CLI11 /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
t2=$(date +%s)

# 4. The project without the GUI (no Qt for Windows here), the benchmarks and the art tool. The
#    build runs wine already, so the wine prefix is made first.
stamp "paltrune"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1 || true
corpus=()
[ -n "${PALTRUNE_CORPUS_DIR:-}" ] && corpus=(-DPALTRUNE_CORPUS_DIR="$PALTRUNE_CORPUS_DIR")
cmake -S "$SRC" -B "$OUT" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALTRUNE_WERROR=ON -DPALTRUNE_GUI=OFF \
    -DPALTRUNE_BENCH=OFF -DPALTRUNE_ART=OFF "${corpus[@]}" >/dev/null
cmake --build "$OUT" -j "$JOBS"
t3=$(date +%s)

# 5. The setup program, the portable zip and the third-party notices, with each source's lag.
stamp "installer"
packed=$(scripts/make-installer.sh "$OUT" "$DEPS/sources")
t4=$(date +%s)
echo "build-windows: packages $((t1 - t0)) s, third-party libraries $((t2 - t1)) s," \
    "paltrune $((t3 - t2)) s, installer $((t4 - t3)) s; the app folder is $OUT/app" >&2
sed 's/^/build-windows: /' <<<"$packed" >&2
