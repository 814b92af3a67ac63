#!/usr/bin/env bash
# Cross-builds Paltrune for 32-bit Windows with Debian's mingw-w64 into build-win/: the core,
# paltrune.exe (the GUI), paltrune-cli.exe and the tests; the ready app folder is build-win/app/.
#
# Everything comes from Debian: the toolchain and wine as packages; Qt (qtbase), libjpeg-turbo,
# libpng, giflib, libexif, libzip, FreeType, libwebp, libde265, dav1d, libheif and GoogleTest as Debian
# source packages, built here as static libraries. Those builds go into a cache outside the clone, one folder per key (the source
# versions, the compiler's version and a hash of the toolchain and of how they are built), so
# later runs and other clones on the machine reuse them:
#   /var/cache/paltrune when it can be written (made with sudo when needed), otherwise
#   ${XDG_CACHE_HOME:-~/.cache}/paltrune; PALTRUNE_CACHE_DIR names another.
#
#   scripts/build-windows.sh      JOBS (default: the number of processors) limits the compiles
#
# The work is a list of stages run in order (STAGES below); a later stage is one more function
# appended to that list.
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$(pwd)
OUT=$SRC/build-win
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
summary=()
note() { summary+=("$*"); }

# The Debian packages: the Linux build's own (its Qt's moc, rcc and uic serve the Windows Qt too,
# and CLI11 and the JSON library are header-only), the toolchain, wine with its 32-bit half, and
# what the third-party builds need. Source packages come from the machine's own mirror.
stage_packages() {
    local t=$SECONDS p missing=()
    stamp "packages"
    scripts/install-deps.sh
    local packages=(mingw-w64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix wine wine32:i386
        wine64 nasm dpkg-dev autoconf automake libtool autopoint gettext libz-mingw-w64-dev
        googletest bsdutils util-linux nsis meson)
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    have_sources() { apt-cache showsrc giflib 2>/dev/null | grep -q '^Package: giflib'; }
    if [ ${#missing[@]} -gt 0 ] || ! have_sources; then
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            $sudo dpkg --add-architecture i386
        fi
        # A deb-src twin of each binary entry.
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
    note "packages: $((SECONDS - t)) s"
}

# The cache's folder: the machine-wide one when it is ours to write, else the user's.
stage_cache() {
    CACHE=${PALTRUNE_CACHE_DIR:-}
    local why="PALTRUNE_CACHE_DIR"
    if [ -z "$CACHE" ]; then
        CACHE=/var/cache/paltrune
        why="machine-wide"
        if [ ! -d "$CACHE" ] || [ ! -w "$CACHE" ]; then
            local asks=(-n)
            [ -t 0 ] && asks=()
            if [ "$(id -u)" -eq 0 ]; then
                mkdir -p "$CACHE"
            elif command -v sudo >/dev/null &&
                sudo "${asks[@]}" mkdir -p "$CACHE" 2>/dev/null &&
                sudo "${asks[@]}" chown "$(id -u):$(id -g)" "$CACHE" 2>/dev/null; then
                why="machine-wide, made with sudo"
            fi
        fi
        if [ ! -d "$CACHE" ] || [ ! -w "$CACHE" ]; then
            CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/paltrune
            why="the user's: /var/cache/paltrune cannot be written"
        fi
    fi
    mkdir -p "$CACHE"
    CACHE=$(cd "$CACHE" && pwd)
    note "cache: $CACHE ($why)"
}

# The toolchain: i686 with SSE2 doubles (x87's 80-bit registers would change page bytes), one
# static executable, wine to run what a build runs. Every library is built with this text, so
# its hash is part of every cache key; the roots to search come after it.
toolchain_base() {
    cat <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER   $TRIPLE-gcc-posix)
set(CMAKE_CXX_COMPILER $TRIPLE-g++-posix)
set(CMAKE_RC_COMPILER  $TRIPLE-windres)
set(CMAKE_AR           $TRIPLE-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       $TRIPLE-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_C_FLAGS_INIT   "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
set(ZLIB_USE_STATIC_LIBS ON)
# Static, and stripped: the debug information would make the programs some 60 MB each.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
EOF
}
write_toolchain() {  # file prefix... : the base, searching the mingw root and these prefixes
    local file=$1 p
    shift
    {
        toolchain_base
        echo "set(CMAKE_FIND_ROOT_PATH /usr/$TRIPLE $*)"
        echo "set(ENV{PKG_CONFIG_LIBDIR} \"$(for p in "$@"; do printf '%s:' "$p/lib/pkgconfig"; done)\")"
        echo 'set(ENV{PKG_CONFIG_PATH} "")'
    } >"$file.new"
    if cmp -s "$file.new" "$file"; then rm "$file.new"; else mv "$file.new" "$file"; fi
}
compiler_version() { dpkg-query -W -f='${Version}' g++-mingw-w64-i686-posix; }
short_hash() { sha256sum | cut -c1-12; }

# lock FILE MODE: opens FILE and takes flock's lock MODE (-s shared, -x exclusive) on it, into
# LOCK_FD; tried again when a prune removed the file while this run waited for it.
lock() {
    local file=$1 mode=$2 fd
    while :; do
        exec {fd}>>"$file"
        flock "$mode" "$fd"
        if [ "$(stat -Lc %i "/proc/self/fd/$fd")" = "$(stat -c %i "$file" 2>/dev/null)" ]; then
            LOCK_FD=$fd
            return 0
        fi
        exec {fd}>&-
    done
}

# cached KIND KEY BUILDER: $CACHE/KIND-KEY, made by BUILDER when missing. BUILDER installs into
# $STAGE (a folder beside the final one) with its build tree in $WORKDIR; when it succeeds the
# staged paths inside text files are made final and the folder is renamed. An exclusive lock
# keeps two runs from building the same key; a run that stopped half-way leaves only a staging
# folder behind, which the next one removes. A run keeps a shared lock on each folder it uses
# until it ends, so that another run's prune passes it by. Sets CACHED to the folder.
cached() {
    local kind=$1 key=$2 builder=$3 t=$SECONDS file
    CACHED=$CACHE/$kind-$key
    file=$CACHE/.$kind-$key.lock
    lock "$file" -s
    if [ ! -f "$CACHED/.complete" ]; then
        exec {LOCK_FD}>&-
        lock "$file" -x
    fi
    if [ -f "$CACHED/.complete" ]; then
        note "$kind: reused $CACHED"
    else
        stamp "$kind (into $CACHED)"
        rm -rf "$CACHED" "$CACHED".stage.* 2>/dev/null || true
        STAGE=$CACHED.stage.$$
        WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/paltrune-$kind.XXXXXX")
        mkdir -p "$STAGE"
        if ! "$builder"; then
            rm -rf "$WORKDIR" "$STAGE"
            echo "build-windows: building $kind failed" >&2
            exit 1
        fi
        grep -rlIF "$STAGE" "$STAGE" 2>/dev/null | while read -r f; do
            sed -i "s|$STAGE|$CACHED|g" "$f"
        done
        touch "$STAGE/.complete"
        mv "$STAGE" "$CACHED"
        rm -rf "$WORKDIR"
        note "$kind: built in $((SECONDS - t)) s into $CACHED ($(du -sh "$CACHED" | cut -f1))"
        prune "$kind" "$kind-$key"
    fi
    flock -s "$LOCK_FD"
}

# prune KIND KEEP: removes the other folders of KIND (other keys, and staging folders of a run
# that stopped) with their lock files, each unless a run holds its lock.
prune() {
    local kind=$1 keep=$2 path name fd removed=() kept=()
    local -A names=()
    for path in "$CACHE/$kind"-* "$CACHE/.$kind"-*.lock; do
        [ -e "$path" ] || continue
        name=${path##*/}
        name=${name#.}
        name=${name%.lock}
        name=${name%.stage.*}
        [ "$name" = "$keep" ] || names[$name]=1
    done
    for name in "${!names[@]}"; do
        exec {fd}>>"$CACHE/.$name.lock"
        if flock -xn "$fd"; then
            compgen -G "$CACHE/$name*" >/dev/null && removed+=("$name")
            rm -rf "${CACHE:?}/$name" "$CACHE/$name".stage.*
            rm -f "$CACHE/.$name.lock"
        else
            kept+=("$name")
        fi
        exec {fd}>&-
    done
    [ ${#removed[@]} -eq 0 ] || note "$kind: removed the older ${removed[*]}"
    [ ${#kept[@]} -eq 0 ] || note "$kind: kept ${kept[*]}, in use by another run"
}

# Fetches a Debian source package into $WORKDIR/src and prints its folder: the given version, or
# the newest the mirror lists, or when that one's files are gone from it, the next. What it was
# built from goes into $STAGE/sources/ (NAME.version, NAME.copyright), for the notices.
unpack() {  # package [version]
    local d=$WORKDIR/src/$1 v versions dir name
    mkdir -p "$d" "$STAGE/sources"
    versions=${2:-$(source_versions "$1")}
    for v in $versions; do
        if (cd "$d" && apt-get source -qq "$1=$v" >/dev/null 2>&1); then
            dir=$(find "$d" -mindepth 1 -maxdepth 1 -type d | head -1)
            name=$(sed -n 's/^Source: //p' "$d"/*.dsc)
            echo "$v" >"$STAGE/sources/$name.version"
            cp "$dir/debian/copyright" "$STAGE/sources/$name.copyright"
            echo "$dir"
            return 0
        fi
    done
    echo "build-windows: the source package $1 could not be fetched" >&2
    return 1
}
source_versions() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -rVu; }
cross_cmake() {  # name source-dir cmake-arguments...: configure, build and install into $STAGE
    local name=$1 dir=$2
    shift 2
    cmake -Wno-dev -S "$dir" -B "$WORKDIR/build/$name" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$WORKDIR/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$STAGE" "$@" >"$WORKDIR/$name.log" 2>&1 &&
        cmake --build "$WORKDIR/build/$name" -j "$JOBS" >>"$WORKDIR/$name.log" 2>&1 &&
        cmake --install "$WORKDIR/build/$name" >>"$WORKDIR/$name.log" 2>&1 ||
        { tail -30 "$WORKDIR/$name.log" >&2; return 1; }
}
# The libraries Qt and the program share, so that one copy of each is linked: libjpeg-turbo,
# libpng and FreeType (zlib is Debian's mingw package). Kept apart from the other libraries, so
# that adding one of those does not rebuild Qt.
BASE_SOURCES=(libjpeg-turbo libpng1.6 freetype)
build_base() {
    write_toolchain "$WORKDIR/toolchain.cmake" "$STAGE"
    stamp "  libjpeg-turbo"
    cross_cmake jpeg "$(unpack libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=ON -DWITH_SIMD=ON || return 1
    stamp "  libpng"
    cross_cmake png "$(unpack libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON || return 1
    # Qt's text and the contact sheet's labels (a font of the Windows Fonts folder). With Debian's
    # zlib: FreeType's own copy of zlib clashes with it in one program.
    stamp "  freetype"
    cross_cmake freetype "$(unpack freetype)" -DBUILD_SHARED_LIBS=OFF \
        -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
stage_base() {
    local key p
    key=$({
        toolchain_base
        declare -f build_base cross_cmake unpack write_toolchain
        compiler_version
        dpkg-query -W -f='${Version}\n' libz-mingw-w64-dev
        for p in "${BASE_SOURCES[@]}"; do echo "$p $(source_versions "$p" | head -1)"; done
    } | short_hash)
    cached base-libs "$key" build_base
    BASE=$CACHED
}

# The program's other libraries: giflib, libexif, libzip, libwebp, libde265, dav1d and libheif;
# GoogleTest for the tests; the header-only CLI11 and JSON library copied in.
THIRD_PARTY_SOURCES=(giflib libexif libzip libwebp libde265 dav1d libheif)
build_third_party() {
    write_toolchain "$WORKDIR/toolchain.cmake" "$STAGE" "$BASE"
    mkdir -p "$STAGE/include" "$STAGE/lib" "$STAGE/share/cmake"
    stamp "  giflib"
    local g f e d
    g=$(unpack giflib)
    mkdir -p "$WORKDIR/build/gif"
    for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
        $TRIPLE-gcc-posix -std=gnu99 -O2 -c "$g/$f.c" -o "$WORKDIR/build/gif/$f.o" || return 1
    done
    install -m644 "$g/gif_lib.h" "$STAGE/include/"
    $TRIPLE-ar rcs "$STAGE/lib/libgif.a" "$WORKDIR"/build/gif/*.o || return 1

    stamp "  libexif"
    e=$(unpack libexif)
    [ -x "$e/configure" ] || (cd "$e" && autoreconf -fi >/dev/null 2>&1)
    mkdir -p "$WORKDIR/build/exif"
    (cd "$WORKDIR/build/exif" &&
        "$e/configure" -q --host=$TRIPLE --prefix="$STAGE" --enable-static --disable-shared \
            --disable-nls --disable-docs CC=$TRIPLE-gcc-posix &&
        make -s -j "$JOBS" -C libexif && make -s install-pkgconfigDATA &&
        make -s -C libexif install) >"$WORKDIR/exif.log" 2>&1 ||
        { tail -30 "$WORKDIR/exif.log" >&2; return 1; }

    stamp "  libzip"
    cross_cmake zip "$(unpack libzip)" -DBUILD_SHARED_LIBS=OFF -DENABLE_BZIP2=OFF \
        -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF \
        -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_OSSFUZZ=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_DOC=OFF || return 1

    stamp "  libwebp"
    cross_cmake webp "$(unpack libwebp)" -DBUILD_SHARED_LIBS=OFF \
        -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
        -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
        -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF || return 1

    stamp "  libde265"
    cross_cmake de265 "$(unpack libde265)" -DBUILD_SHARED_LIBS=OFF -DENABLE_SDL=OFF \
        -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF || return 1

    # No exe_wrapper: meson's sanity check would run wine before any wine prefix exists, and fail
    # on a fresh machine. No logging: on 32 bits dav1d would tell stderr, at every AVIF, that it lowered libheif's
    # frame size limit (to 8192 x 8192).
    stamp "  dav1d"
    d=$(unpack dav1d)
    printf '%s\n' "[binaries]" "c = '$TRIPLE-gcc-posix'" "ar = '$TRIPLE-gcc-ar-posix'" \
        "strip = '$TRIPLE-strip'" "windres = '$TRIPLE-windres'" \
        "[built-in options]" "c_args = ['-msse2', '-mfpmath=sse', '-mstackrealign']" \
        "[host_machine]" "system = 'windows'" "cpu_family = 'x86'" "cpu = 'i686'" \
        "endian = 'little'" >"$WORKDIR/meson-cross.txt"
    (meson setup "$WORKDIR/build/dav1d" "$d" --cross-file "$WORKDIR/meson-cross.txt" \
        --prefix="$STAGE" --libdir=lib --buildtype=release -Ddefault_library=static \
        -Denable_tools=false -Denable_tests=false -Denable_examples=false -Denable_docs=false \
        -Dlogging=false && meson compile -C "$WORKDIR/build/dav1d" -j "$JOBS" &&
        meson install -C "$WORKDIR/build/dav1d") >"$WORKDIR/dav1d.log" 2>&1 ||
        { tail -30 "$WORKDIR/dav1d.log" >&2; return 1; }

    stamp "  libheif"
    cross_cmake heif "$(unpack libheif)" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
        -DENABLE_PLUGIN_LOADING=OFF -DWITH_EXAMPLES=OFF -DWITH_GDK_PIXBUF=OFF \
        -DWITH_LIBDE265=ON -DWITH_DAV1D=ON -DWITH_X265=OFF -DWITH_AOM_DECODER=OFF \
        -DWITH_AOM_ENCODER=OFF -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF \
        -DCMAKE_C_FLAGS=-DLIBDE265_STATIC_BUILD -DCMAKE_CXX_FLAGS=-DLIBDE265_STATIC_BUILD ||
        return 1

    stamp "  googletest (tests)"
    cross_cmake gtest /usr/src/googletest -DBUILD_GMOCK=ON || return 1

    cp -r /usr/include/CLI /usr/include/nlohmann "$STAGE/include/"
    cp -r /usr/share/cmake/CLI11 /usr/share/cmake/nlohmann_json "$STAGE/share/cmake/"
}
stage_third_party() {
    local key p
    key=$({
        toolchain_base
        declare -f build_third_party cross_cmake unpack write_toolchain
        compiler_version
        echo "$BASE"
        for p in "${THIRD_PARTY_SOURCES[@]}"; do echo "$p $(source_versions "$p" | head -1)"; done
        dpkg-query -W -f='${Version}\n' googletest libcli11-dev nlohmann-json3-dev meson
    } | short_hash)
    cached third-party "$key" build_third_party
    THIRD_PARTY=$CACHED
}

# Qt for Windows from Debian's qtbase source of the very version whose host tools (moc, rcc, uic)
# the build uses: Core, Gui, Widgets, Test, the windows platform plugin with UI Automation and
# the offscreen one; its own HarfBuzz and PCRE2. zlib, libpng, libjpeg and FreeType are the ones
# the program links anyway: a static program holding two copies of one C library gets one
# copy's functions with the other's headers (Qt's libjpeg made our JPEG decoder call every
# photograph corrupt). The +dfsg source lacks the wintab header the tablet code includes.
# Without direct2d 6.4 leaves out the DirectWrite font database the windows plugin refers to.
QT_OPTIONS=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_accessibility=ON -DFEATURE_testlib=ON
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
    -DINPUT_opengl=no -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_fontconfig=OFF
    -DFEATURE_system_zlib=ON -DFEATURE_system_png=ON -DFEATURE_system_jpeg=ON
    -DFEATURE_system_freetype=ON -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF)
build_qt() {
    local q
    write_toolchain "$WORKDIR/toolchain.cmake" "$BASE"
    stamp "  qtbase $QT_VERSION source"
    q=$(unpack qt6-base "$QT_VERSION") || return 1
    stamp "  qtbase configure, build and install (-j $JOBS)"
    cross_cmake qtbase "$q" "${QT_OPTIONS[@]}" || return 1
    if compgen -G "$STAGE/lib/libQt6BundledFreetype*" >/dev/null; then
        echo "build-windows: Qt built its own FreeType beside ours" >&2
        return 1
    fi
}
stage_qt() {
    local key
    QT_VERSION=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
    key=$({
        toolchain_base
        printf '%s\n' "${QT_OPTIONS[@]}"
        declare -f build_qt cross_cmake unpack write_toolchain
        compiler_version
        echo "$BASE"
    } | short_hash)
    cached qt6-win "${QT_VERSION%%+*}-$key" build_qt
    QT_PREFIX=$CACHED
}

# The project: core, GUI, command line and tests; no benchmarks (Google Benchmark is not built for
# mingw) and no art tool. The build runs wine already, so the wine prefix is made first.
stage_paltrune() {
    local t=$SECONDS corpus=()
    stamp "paltrune"
    mkdir -p "$OUT"
    local before
    before=$(cat "$TOOLCHAIN" 2>/dev/null || true)
    write_toolchain "$TOOLCHAIN" "$BASE" "$THIRD_PARTY" "$QT_PREFIX"
    # Other cache folders: what CMake found in the old ones must be looked for again.
    [ "$before" = "$(cat "$TOOLCHAIN")" ] || rm -f "$OUT/CMakeCache.txt"
    [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1 || true
    [ -n "${PALTRUNE_CORPUS_DIR:-}" ] && corpus=(-DPALTRUNE_CORPUS_DIR="$PALTRUNE_CORPUS_DIR")
    cmake -S "$SRC" -B "$OUT" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALTRUNE_WERROR=ON -DPALTRUNE_GUI=ON \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DPALTRUNE_BENCH=OFF -DPALTRUNE_ART=OFF "${corpus[@]}" >/dev/null
    cmake --build "$OUT" -j "$JOBS"
    note "paltrune: $((SECONDS - t)) s; the app folder is $OUT/app"
}

# The setup program, the portable zip and the third-party notices, with each source's lag.
stage_installer() {
    local t=$SECONDS packed
    stamp "installer"
    packed=$(scripts/make-installer.sh "$OUT" "$BASE/sources" "$THIRD_PARTY/sources" \
        "$QT_PREFIX/sources")
    note "installer: $((SECONDS - t)) s"
    while IFS= read -r line; do note "$line"; done <<<"$packed"
}

STAGES=(stage_packages stage_cache stage_base stage_third_party stage_qt stage_paltrune
    stage_installer)
for s in "${STAGES[@]}"; do "$s"; done
printf 'build-windows: %s\n' "${summary[@]}" "total $SECONDS s" >&2
