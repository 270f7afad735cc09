; The Windows installer. It installs for the current user alone, without
; administrator rights, into the user's own programs folder; it adds a
; Start-menu shortcut and an entry in the installed programs whose uninstaller
; takes away every file, the shortcut and the entry. /S runs either silently.
;
; makensis -DVERSION=... -DPUBLISHER=... -DFILES=installed_files.nsh -DOUTFILE=...
; where FILES defines the macros InstallFiles and RemoveFiles, written from the
; files the zip holds, so that both packages install the same files.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include "${FILES}"

; One name wherever a user looks for the program (the Start menu, the
; installed programs, the Linux menu), with what it is as its description.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalis"
!define SHORTCUT "$SMPROGRAMS\Orvalis.lnk"
!define UNINSTALLER "uninstall.exe"

Name "Orvalis"
OutFile "${OUTFILE}"
; The foot of every page, where NSIS would name itself.
BrandingText "Orvalis ${VERSION}"
Caption "$(Caption)"
UninstallCaption "$(UninstallCaption)"
InstallDir "$LOCALAPPDATA\Programs\Orvalis"
; Installed again, it goes where it went the first time.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "$(AbortWarning)"
!define MUI_FINISHPAGE_RUN "$INSTDIR\orvalis.exe"
; Every page shows the caption alone as its window's title: NSIS would add
; the page's own caption, which the modern pages leave a space. It adds it
; again when the files are in, so a finish page follows each progress page
; (which then goes on to it by itself) and sets the title once more.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!define MUI_WELCOMEPAGE_TITLE "$(WelcomeTitle)"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowDirectory
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!define MUI_PAGE_HEADER_SUBTEXT "$(InstallingSubtitle)"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!define MUI_FINISHPAGE_TITLE "$(FinishTitle)"
!insertmacro MUI_PAGE_FINISH
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!define MUI_PAGE_HEADER_SUBTEXT "$(UninstallingSubtitle)"
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!define MUI_FINISHPAGE_TITLE "$(UninstallFinishTitle)"
!define MUI_FINISHPAGE_TEXT "$(UninstallFinishText)"
!insertmacro MUI_UNPAGE_FINISH
; The pages speak the user's language, French when it is neither.
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "English"

; NSIS's French writes "de Orvalis" where French elides ("d'Orvalis"), and
; a plain space where French puts a no-break one, before "?": the strings
; these pages show with the program's name are written here, and the English
; ones as NSIS has them.
LangString Caption ${LANG_FRENCH} "Installation d'Orvalis"
LangString Caption ${LANG_ENGLISH} "Orvalis Setup"
LangString UninstallCaption ${LANG_FRENCH} "Désinstallation d'Orvalis"
LangString UninstallCaption ${LANG_ENGLISH} "Orvalis Uninstall"
LangString WelcomeTitle ${LANG_FRENCH} "Bienvenue dans le programme d'installation d'Orvalis"
LangString WelcomeTitle ${LANG_ENGLISH} "Welcome to Orvalis Setup"
LangString InstallingSubtitle ${LANG_FRENCH} "Veuillez patienter pendant l'installation d'Orvalis."
LangString InstallingSubtitle ${LANG_ENGLISH} "Please wait while Orvalis is being installed."
LangString FinishTitle ${LANG_FRENCH} "Fin de l'installation d'Orvalis"
LangString FinishTitle ${LANG_ENGLISH} "Completing Orvalis Setup"
LangString AbortWarning ${LANG_FRENCH} "Êtes-vous sûr de vouloir quitter l'installation d'Orvalis ?"
LangString AbortWarning ${LANG_ENGLISH} "Are you sure you want to quit Orvalis Setup?"
LangString UninstallingSubtitle ${LANG_FRENCH} "Veuillez patienter pendant la désinstallation d'Orvalis."
LangString UninstallingSubtitle ${LANG_ENGLISH} "Please wait while Orvalis is being uninstalled."
LangString UninstallFinishTitle ${LANG_FRENCH} "Fin de la désinstallation d'Orvalis"
LangString UninstallFinishTitle ${LANG_ENGLISH} "Completing Orvalis Uninstall"
; NSIS's French sends the user out of the installer here.
LangString UninstallFinishText ${LANG_FRENCH} "Orvalis a été supprimé de votre ordinateur.$\r$\n$\r$\nCliquez sur Fermer pour quitter le programme de désinstallation."
LangString UninstallFinishText ${LANG_ENGLISH} "Orvalis has been uninstalled from your computer.$\r$\n$\r$\nClick Finish to close this wizard."
; What the program is, beside its name: the shortcut's description and the
; installed programs' comment.
LangString Description ${LANG_FRENCH} "Horloge parlante"
LangString Description ${LANG_ENGLISH} "Talking clock"
; A decimal point or a comma, in the sizes the directory page shows.
LangString DecimalMark ${LANG_FRENCH} ","
LangString DecimalMark ${LANG_ENGLISH} "."

Function ShowTitle
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(Caption)"
FunctionEnd

Function un.ShowTitle
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(UninstallCaption)"
FunctionEnd

Function ShowDirectory
    Call ShowTitle
    Call WriteSpaces
FunctionEnd

; NSIS writes the space required and the space available with a decimal
; point whatever the language ("349.0 Ko"); it writes them again whenever the
; folder changes, and then asks .onVerifyInstDir, so both write the user's
; decimal mark in them again.
Function WriteSpaces
    FindWindow $0 "#32770" "" $HWNDPARENT
    StrCmp $0 0 done
    StrCpy $1 1023  ; the space required, then the space available
    next:
        GetDlgItem $2 $0 $1
        System::Call 'user32::GetWindowTextW(p r2, w .r3, i ${NSIS_MAX_STRLEN})'
        ${WordReplace} "$3" "." "$(DecimalMark)" "+" $3
        SendMessage $2 ${WM_SETTEXT} 0 "STR:$3"
        IntOp $1 $1 + 1
        IntCmp $1 1024 next next
    done:
FunctionEnd

Function .onVerifyInstDir
    Call WriteSpaces
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\orvalis.exe" "" "" 0 SW_SHOWNORMAL "" "$(Description)"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Orvalis"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Comments" "$(Description)"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, as the installed programs list reads it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    !insertmacro RemoveFiles
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Only if empty: a file of the user's own stays, and its folder with it.
    RMDir "$INSTDIR"
    ; The user's programs folder, made by the first program installed in it.
    RMDir "$LOCALAPPDATA\Programs"
    Delete "${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
