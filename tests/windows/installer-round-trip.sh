#!/usr/bin/env bash
# Installs the setup program silently into a fresh wine prefix, checks the files, the Start menu
# shortcut and the registry, runs the installed command line (the templates listed, its archive
# under the user's application data, nothing written into the install folder), then uninstalls
# silently: the program and its registry entries go, the user's archive stays. Then the portable
# zip, unpacked, keeps its archive beside the program.
#   tests/windows/installer-round-trip.sh SETUP.EXE PORTABLE.ZIP
set -euo pipefail
setup=$(realpath "$1")
zip=$(realpath "$2")
picture=$(realpath "$(dirname "$0")/../../resources/landscape.jpg")
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No desktop menu entries in the user's $HOME, no prompts for Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
failures=0
fail() { echo "installer-round-trip: FAIL: $*" >&2; failures=$((failures + 1)); }
# Says that the checks since the last section passed.
section_failures=0
ok() {
    [ $failures -eq $section_failures ] && echo "installer-round-trip: ok: $*"
    section_failures=$failures
}
# A Windows text as it comes from wine's programs: CR LF ends, the first line alone. A program
# that fails gives what it wrote; the checks then say what is wrong.
wtext() { wine cmd /c "$1" 2>/dev/null | tr -d '\r' | head -1 || true; }
reg_value() {  # key value: the data of one registry value, empty when missing
    wine reg query "$1" /v "$2" /reg:32 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_[A-Z_]* *//p" | head -1
}
reg_default() {  # key: its default value
    wine reg query "$1" /ve /reg:32 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *(Default) *REG_[A-Z_]* *//p' | head -1
}
has_key() { wine reg query "$1" /reg:32 >/dev/null 2>&1; }
tree() { (cd "$1" && find . | LC_ALL=C sort); }

wineboot -i >/dev/null 2>&1
wineserver -w
# A 32-bit setup program installs into the 32-bit programs' folder.
program_files=$(wtext 'echo %ProgramFiles(x86)%')
[ "$program_files" != '%ProgramFiles(x86)%' ] || program_files=$(wtext 'echo %ProgramFiles%')
appdata_win=$(wtext 'echo %APPDATA%')
start_menu_win=$(wtext 'echo %ProgramData%')'\Microsoft\Windows\Start Menu\Programs'
instdir_win="$program_files\\Paltrune"
instdir=$(winepath -u "$instdir_win" 2>/dev/null)
appdata=$(winepath -u "$appdata_win" 2>/dev/null)
start_menu=$(winepath -u "$start_menu_win" 2>/dev/null)

wine "$setup" /S
wineserver -w
[ -d "$instdir" ] || { fail "nothing installed in $instdir_win"; exit 1; }
gui=0
[ -f "$instdir/bin/paltrune.exe" ] && gui=1
for f in bin/paltrune-cli.exe Uninstall.exe LICENSE.txt THIRD-PARTY.txt \
    share/paltrune/templates/Classic/mask00.bmp share/paltrune/templates/Horizon \
    "share/paltrune/archive/Autumn Lake00.bmp" "share/paltrune/archive/Autumn Lake00.txt"; do
    [ -e "$instdir/$f" ] || fail "$f is not installed"
done
grep -q "GNU GENERAL PUBLIC LICENSE" "$instdir/LICENSE.txt" || fail "LICENSE.txt is not the GPL"
ok "files in $instdir_win"

uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Paltrune'
[ "$(reg_value "$uninstall" DisplayName)" = Paltrune ] || fail "no program list entry"
[ "$(reg_value "$uninstall" UninstallString)" = "\"$instdir_win\\Uninstall.exe\"" ] ||
    fail "UninstallString is '$(reg_value "$uninstall" UninstallString)'"
[ "$(reg_value "$uninstall" InstallLocation)" = "$instdir_win" ] || fail "InstallLocation differs"
ok "program list entry"
classes='HKLM\Software\Classes'
if [ $gui = 1 ]; then
    [ -f "$start_menu/Paltrune.lnk" ] || fail "no Start menu shortcut in $start_menu_win"
    strings -a -el "$start_menu/Paltrune.lnk" | grep -qi 'paltrune.exe' ||
        strings -a "$start_menu/Paltrune.lnk" | grep -qi 'paltrune.exe' ||
        fail "the shortcut does not start paltrune.exe"
    [ "$(reg_default "$classes\\.skin.zip")" = Paltrune.SkinZip ] || fail ".skin.zip is not ours"
    [ "$(reg_default "$classes\\Paltrune.SkinZip\\shell\\open\\command")" = \
        "\"$instdir_win\\bin\\paltrune.exe\" \"%1\"" ] || fail "the open command differs"
    wine reg query "$classes\\.zip\\OpenWithProgids" /v Paltrune.SkinZip /reg:32 >/dev/null 2>&1 ||
        fail ".zip's OpenWithProgids lacks Paltrune.SkinZip"
    [ "$(reg_default "$classes\\.zip")" != Paltrune.SkinZip ] || fail ".zip itself was taken"
    ok "Start menu shortcut and file types"
else
    echo "installer-round-trip: no paltrune.exe in this build: shortcut and file types not checked"
fi

before=$(tree "$instdir")
cli="$instdir/bin/paltrune-cli.exe"
templates=$(wine "$cli" templates 2>/dev/null | tr -d '\r' | cut -d: -f1 | LC_ALL=C sort |
    tr '\n' , || true)
installed=$(cd "$instdir/share/paltrune/templates" && ls | LC_ALL=C sort | tr '\n' ,)
[ -n "$installed" ] && [ "$templates" = "$installed" ] ||
    fail "the installed command line lists the templates '$templates', not '$installed'"
wine "$cli" build --template Classic --picture "$(winepath -w "$picture")" --name Packed \
    >/dev/null 2>&1 || fail "the installed command line did not build"
listed=$(wine "$cli" list 2>/dev/null | tr -d '\r' | tr '\n' , || true)
[ "$listed" = "Autumn Lake,Packed," ] || fail "the installed command line lists '$listed'"
[ -f "$appdata/Paltrune/archive/Packed00.bmp" ] ||
    fail "the build is not in $appdata_win\\Paltrune\\archive"
[ -f "$appdata/Paltrune/archive/Autumn Lake00.bmp" ] || fail "the sample skin was not seeded"
[ "$(tree "$instdir")" = "$before" ] || fail "the install folder was written to: $(diff \
    <(echo "$before") <(tree "$instdir") | sed -n 's/^> //p' | tr '\n' ' ')"
ok "the installed command line keeps its archive in $appdata_win\\Paltrune"

kept=$(tree "$appdata/Paltrune" 2>/dev/null || true)
# The uninstaller copies itself to %TEMP% and runs on from there: wait for every wine process.
wine "$instdir/Uninstall.exe" /S
wineserver -w
[ ! -e "$instdir" ] || fail "left in the install folder: $(tree "$instdir" | tr '\n' ' ')"
has_key "$uninstall" && fail "the program list entry stays"
has_key "$classes\\Paltrune.SkinZip" && fail "the program id stays"
has_key "$classes\\.skin.zip" && fail ".skin.zip stays"
wine reg query "$classes\\.zip\\OpenWithProgids" /v Paltrune.SkinZip /reg:32 >/dev/null 2>&1 &&
    fail ".zip's OpenWithProgids still names Paltrune.SkinZip"
[ ! -e "$start_menu/Paltrune.lnk" ] || fail "the Start menu shortcut stays"
[ -n "$kept" ] && [ "$(tree "$appdata/Paltrune" 2>/dev/null)" = "$kept" ] ||
    fail "the uninstaller changed the user's folder $appdata_win\\Paltrune"
ok "uninstalled; the user's archive stays"

portable=$work/portable
mkdir -p "$portable"
(cd "$portable" && cmake -E tar xf "$zip")
folder=$portable/Paltrune
[ -f "$folder/paltrune-cli.exe" ] && [ -f "$folder/THIRD-PARTY.txt" ] && [ -f "$folder/LICENSE.txt" ] ||
    fail "the zip lacks the program or its notices: $(tree "$portable" | head -5 | tr '\n' ' ')"
listed=$(wine "$folder/paltrune-cli.exe" list 2>/dev/null | tr -d '\r' | tr '\n' , || true)
[ "$listed" = "Autumn Lake," ] || fail "the portable command line lists '$listed'"
wine "$folder/paltrune-cli.exe" build --template Horizon --picture "$(winepath -w "$picture")" \
    --name Carried >/dev/null 2>&1 || fail "the portable command line did not build"
[ -f "$folder/archive/Carried00.bmp" ] || fail "the portable build is not beside the program"
[ ! -e "$appdata/Paltrune/archive/Carried00.bmp" ] || fail "the portable build went to $appdata_win"
ok "the portable folder keeps its archive beside the program"

[ $failures -eq 0 ] || { echo "installer-round-trip: $failures failures" >&2; exit 1; }
echo "installer-round-trip: passed"
