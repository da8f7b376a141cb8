; The Windows installer of murelka, made by scripts/windows/build with NSIS:
;   makensis -DVERSION=5.70 -DSTAGE=<folder of the programs> -DOUTFILE=<setup.exe> murelka.nsi
; A Start menu entry; "Open with" for .txt files without becoming their
; default program (an OpenWithProgids entry and the Applications key only);
; an uninstaller that removes every file and key it made. /S installs silently.
; A 64-bit installer: it runs where only 64-bit programs can (Wine without
; its 32-bit half), and murelka is a 64-bit program.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "murelka ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\murelka"
InstallDirRegKey HKLM "Software\murelka" "InstallDir"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\murelka"
!define PROGID "murelka.dump"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "murelka"
  SetShellVarContext all
  SetRegView 64
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\murelka.lnk" "$INSTDIR\murelka.exe"
  WriteRegStr HKLM "Software\murelka" "InstallDir" "$INSTDIR"
  ; Offered under "Open with" for .txt, never made their default.
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "FO-29 telemetry dump"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\murelka.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\.txt\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKLM "Software\Classes\Applications\murelka.exe\shell\open\command" "" '"$INSTDIR\murelka.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\Applications\murelka.exe\SupportedTypes" ".txt" ""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "murelka"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "murelka developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\murelka.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  Delete "$SMPROGRAMS\murelka.lnk"
  DeleteRegValue HKLM "Software\Classes\.txt\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKLM "Software\Classes\.txt\OpenWithProgids"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "Software\Classes\Applications\murelka.exe"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\murelka"
  ; Everything in the folder is the installer's: the folder goes whole.
  RMDir /r "$INSTDIR"
SectionEnd
