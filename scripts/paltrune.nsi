; The Windows setup program, made by scripts/make-installer.sh with makensis:
;   makensis -DVERSION=2.0 -DROOT=<staged install tree> -DFILES=<dir>/files.nsh
;            -DUNFILES=<dir>/unfiles.nsh -DOUTFILE=<setup.exe> -DICON=<.ico> -DSIZE_KB=<n>
;            [-DGUI] paltrune.nsi
; ROOT is what `cmake --install` lays out (bin\, share\paltrune\, LICENSE.txt); FILES and UNFILES
; list its files, so the uninstaller removes those and nothing else: a folder the user chose may
; hold files of their own. The user's archive (%APPDATA%\Paltrune) is never touched.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define APP "Paltrune"
!define PROGID "Paltrune.SkinZip"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!ifdef GUI
    !define LAUNCH "$INSTDIR\bin\paltrune.exe"
!endif

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${APP}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The GPL asks for no acceptance to install or run the program: a Next button, not "I Agree".
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Paltrune is free software under this licence. You need not accept it to install or use Paltrune; it gives you the right to share and change the program."
!insertmacro MUI_PAGE_LICENSE "${ROOT}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!ifdef GUI
    !define MUI_FINISHPAGE_RUN "${LAUNCH}"
!endif
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Install"
    SetShellVarContext all
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

!ifdef GUI
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "${LAUNCH}" "" "${LAUNCH}" 0
    ; Windows takes a file's type from the text after the last dot, so ".skin.zip" alone is never
    ; looked up: .zip's "Open with" list names the program id, and .zip keeps its own handler.
    WriteRegStr HKLM "Software\Classes\${PROGID}" "" "Paltrune skin"
    WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "${LAUNCH},0"
    WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"${LAUNCH}" "%1"'
    WriteRegStr HKLM "Software\Classes\.skin.zip" "" "${PROGID}"
    WriteRegStr HKLM "Software\Classes\.zip\OpenWithProgids" "${PROGID}" ""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "${LAUNCH},0"
    ; SHCNE_ASSOCCHANGED: Explorer reads the types again.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!endif

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Paltrune developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${APP}.lnk"
    ; Only what is still ours: another program may have taken .skin.zip since.
    ReadRegStr $0 HKLM "Software\Classes\.skin.zip" ""
    StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey HKLM "Software\Classes\.skin.zip"
    DeleteRegValue HKLM "Software\Classes\.zip\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty HKLM "Software\Classes\.zip\OpenWithProgids"
    DeleteRegKey /ifempty HKLM "Software\Classes\.zip"
    DeleteRegKey HKLM "Software\Classes\${PROGID}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    !include "${UNFILES}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
