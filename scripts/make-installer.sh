#!/usr/bin/env bash
# Packs a Windows build (scripts/build-windows.sh runs this last) into
#   build-win/paltrune-<version>-setup.exe   the NSIS setup program, `cmake --install`'s layout
#   build-win/paltrune-<version>-win32.zip   the portable folder
# and writes build-win/app/THIRD-PARTY.txt: every library built into the programs, its licence,
# the Debian source version it came from, and how far that revision lags behind the Linux
# binary package of the same source. Each lag is also printed, as "lag: ..." lines on stdout.
#
#   scripts/make-installer.sh BUILD_DIR SOURCES_DIR...
# Each SOURCES_DIR holds, for every source package a library was built from, NAME.version (the
# Debian version fetched) and NAME.copyright (its debian/copyright).
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$(pwd)
OUT=$(cd "$1" && pwd)
shift
WORK=$OUT/installer
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$OUT/CMakeCache.txt")
[ -n "$version" ] || { echo "make-installer: no project version in $OUT/CMakeCache.txt" >&2; exit 1; }
rm -rf "$WORK"
mkdir -p "$WORK"
root=$WORK/root
cmake --install "$OUT" --prefix "$root" >"$WORK/install.log"
gui=0
[ -f "$root/bin/paltrune.exe" ] && gui=1

# Windows' own text files end their lines in CR LF.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$1.crlf" && mv "$1.crlf" "$1"; }

# --- Third-party notices and the lag of each fetched source behind the Linux binary. ---
# The Linux package of the same source: the installed one, else the candidate of its first binary.
binary_source_version() {  # source-package
    local v
    v=$(dpkg-query -W -f='${source:Package} ${source:Version} ${db:Status-Abbrev}\n' 2>/dev/null |
        awk -v s="$1" '$1 == s && $3 ~ /^ii/ { print $2 }' | sort -rVu | head -1)
    if [ -z "$v" ]; then
        local b
        b=$(apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Binary: //p' | head -1 | cut -d, -f1)
        [ -n "$b" ] && v=$(apt-cache policy "$b" 2>/dev/null | sed -n 's/^ *Candidate: //p')
        [ "$v" = "(none)" ] && v=""
        v=${v%+b[0-9]*}
    fi
    echo "$v"
}
# The security fixes named in the installed binary's changelog after the given version.
fixes_since() {  # source-package version
    local doc log
    doc=$(dpkg-query -W -f='${source:Package} ${db:Status-Abbrev} ${Package}\n' 2>/dev/null |
        awk -v s="$1" '$1 == s && $2 ~ /^ii/ { print $3 }' |
        while read -r p; do
            [ -f "/usr/share/doc/${p%%:*}/changelog.Debian.gz" ] &&
                echo "/usr/share/doc/${p%%:*}/changelog.Debian.gz"
        done | head -1)
    [ -n "$doc" ] || return 0
    log=$(mktemp)
    zcat "$doc" >"$log"
    dpkg-parsechangelog -l "$log" --since "$2" -S Changes 2>/dev/null |
        grep -oE 'CVE-[0-9]{4}-[0-9]+' | sort -u | tr '\n' ' ' | sed 's/ $//'
    rm -f "$log"
}

notices=$WORK/THIRD-PARTY.txt
lags=()
libraries=()   # "name|source package|version|copyright file"
for dir in "$@"; do
    # A library whose source version is unknown would go unchecked.
    if ! compgen -G "$dir/*.version" >/dev/null; then
        echo "make-installer: $dir names no source versions" >&2
        exit 1
    fi
    for f in "$dir"/*.version; do
        name=$(basename "$f" .version)
        libraries+=("$name|$name|$(cat "$f")|$dir/$name.copyright")
    done
done
# Built by Debian for mingw and linked in as they are, or header-only; no source is fetched.
for package in libz-mingw-w64-dev mingw-w64-i686-dev gcc-mingw-w64-i686-posix libcli11-dev \
    nlohmann-json3-dev; do
    read -r source sversion < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$package")
    libraries+=("$package|$source|$sversion|/usr/share/doc/$package/copyright|binary")
done

{
    programs="paltrune-cli.exe"
    [ $gui = 1 ] && programs="paltrune.exe and paltrune-cli.exe"
    printf '%s\r\n' "Paltrune $version for Windows: the libraries built into $programs" "" \
        "Paltrune is free software under the GNU General Public License, version 3 or later" \
        "(LICENSE.txt). The libraries below are linked into its programs statically. Each came" \
        "from the Debian source package named, at the version named; on Debian, get that" \
        "source with" "" "    apt-get source NAME=VERSION" "" \
        "(with deb-src entries for Debian 12 \"bookworm\" and bookworm-security in apt's" \
        "sources), or from https://snapshot.debian.org/package/NAME/VERSION/." "" \
        "The LGPL of some of them (libexif, and Qt, libheif and libde265 where built in) lets" \
        "you relink the programs with a changed library: Paltrune's whole source is offered" \
        "under the GPL, and its scripts/build-windows.sh builds the programs from it and from" \
        "these sources." ""
    printf '%-46s %-24s %s\r\n' "Debian source package" "Version" "Lag behind the Linux package"
    for entry in "${libraries[@]}"; do
        IFS='|' read -r name source sversion copyright kind <<<"$entry"
        lag="none: Debian's own build, linked as it is"
        if [ "${kind:-}" != binary ]; then
            lag="none"
            linux=$(binary_source_version "$source")
            if [ -z "$linux" ]; then
                lag="no Linux package of $source to compare with"
            elif dpkg --compare-versions "$sversion" lt "$linux"; then
                fixes=$(fixes_since "$source" "$sversion")
                lag="behind: Linux has $linux${fixes:+ (fixes $fixes)}"
                if apt-cache showsrc "$source" 2>/dev/null | grep -qxF "Version: $linux"; then
                    lag="$lag; apt lists its source"
                else
                    lag="$lag; no deb-src in apt's sources lists its source"
                fi
            elif dpkg --compare-versions "$sversion" gt "$linux"; then
                lag="ahead: Linux has $linux"
            fi
            [ "$lag" = none ] || lags+=("$source $sversion: $lag")
        fi
        label=$source
        [ "${kind:-}" = binary ] && label="$source (as $name)"
        printf '%-46s %-24s %s\r\n' "$label" "$sversion" "$lag"
    done
    printf '\r\n'
    for entry in "${libraries[@]}"; do
        IFS='|' read -r name source sversion copyright kind <<<"$entry"
        printf '%s\r\n' "" "================================================================" \
            "$name: Debian source package $source, version $sversion" \
            "    apt-get source $source=$sversion" \
            "================================================================" ""
        sed 's/\r$//; s/$/\r/' "$copyright"
    done
} >"$notices"
cp "$notices" "$OUT/app/THIRD-PARTY.txt"
cp "$notices" "$root/THIRD-PARTY.txt"
crlf "$root/LICENSE.txt"

# --- The setup program. ---
# Each file of the staged tree installed, and on uninstall removed by name, deepest folder last.
# NSIS reads "$" as the start of a variable; the paths inside $INSTDIR take backslashes.
dollars() { sed 's/\$/$$/g'; }
esc() { dollars | sed 's|/|\\|g'; }
(
    cd "$root"
    echo '    SetOutPath "$INSTDIR"'
    find . -maxdepth 1 -type f | sort | while read -r f; do
        echo "    File \"$(dollars <<<"$root/${f#./}")\""
    done
    find . -mindepth 1 -type d | sort | while read -r d; do
        rel=${d#./}
        echo "    SetOutPath \"\$INSTDIR\\$(esc <<<"$rel")\""
        find "$d" -maxdepth 1 -type f | sort | while read -r f; do
            echo "    File \"$(dollars <<<"$root/${f#./}")\""
        done
    done
) >"$WORK/files.nsh"
(
    cd "$root"
    find . -type f | sort | while read -r f; do
        echo "    Delete \"\$INSTDIR\\$(esc <<<"${f#./}")\""
    done
    find . -mindepth 1 -type d | sort -r | while read -r d; do
        echo "    RMDir \"\$INSTDIR\\$(esc <<<"${d#./}")\""
    done
) >"$WORK/unfiles.nsh"
setup=$OUT/paltrune-$version-setup.exe
gui_define=()
[ $gui = 1 ] && gui_define=(-DGUI)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DROOT="$root" -DFILES="$WORK/files.nsh" \
    -DUNFILES="$WORK/unfiles.nsh" -DOUTFILE="$setup.new" -DICON="$SRC/resources/paltrune.ico" \
    -DSIZE_KB="$(du -sk "$root" | cut -f1)" "${gui_define[@]}" "$SRC/scripts/paltrune.nsi" \
    >"$WORK/makensis.log" || { cat "$WORK/makensis.log" >&2; exit 1; }
mv "$setup.new" "$setup"

# --- The portable folder: the programs beside templates\ and archive\ (the sample skin), which
# makes the program keep its archive there. ---
portable=$WORK/portable/Paltrune
mkdir -p "$portable"
cp "$root"/bin/*.exe "$portable/"
cp -r "$root/share/paltrune/templates" "$root/share/paltrune/archive" "$portable/"
cp "$root/LICENSE.txt" "$root/THIRD-PARTY.txt" "$portable/"
zip=$OUT/paltrune-$version-win32.zip
rm -f "$zip"
(cd "$WORK/portable" && cmake -E tar cf "$zip" --format=zip Paltrune)

echo "setup: $setup ($(du -h "$setup" | cut -f1)$( [ $gui = 1 ] || echo ", without paltrune.exe"))"
echo "portable: $zip ($(du -h "$zip" | cut -f1))"
if [ ${#lags[@]} -eq 0 ]; then
    echo "lag: none (every fetched source is the Linux package's revision)"
else
    printf 'lag: %s\n' "${lags[@]}"
fi
