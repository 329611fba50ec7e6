; The per-user installer of Morvane: makensis -DVERSION=... -DSTAGE=folder -DFILE_LIST=file.nsh -DICON=...
; -DOUTFILE=... installer.nsi (windows/package.sh runs it).
; It installs into %LOCALAPPDATA%\Programs\Morvane without administrator rights, so that the program can
; write the files that it keeps beside itself. It ships the programs only: the settings, data, schedule
; and log files are never part of it, so an upgrade keeps them, and the uninstaller leaves them.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APP "Morvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${APP}"
VIAddVersionKey /LANG=1033 "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "The Morvane developers"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\morvane.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Morvane"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; The programs, their libraries and plugins, the licences: replaced on an upgrade. The staging
  ; folder holds none of the files that the program keeps beside itself.
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The Start-menu entry starts the program in its own folder: a shortcut's working folder is the
  ; output path at the moment it is made, so it is set right here, whatever the steps above did.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\morvane.exe" "" "$INSTDIR\morvane.exe" 0 SW_SHOWNORMAL "" "Morvane price board uploader"

  ; Listed among the installed apps, for this user.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\morvane.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Var kept

!macro Note_Kept NAME
  IfFileExists "$INSTDIR\${NAME}" 0 +2
  StrCpy $kept "$kept$\r$\n  ${NAME}"
!macroend

Section "Uninstall"
  SetShellVarContext current
  !include "${FILE_LIST}"
  Delete "$INSTDIR\Uninstall.exe"
  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; The settings, prices, schedule and upload log belong to the station, not to the program.
  StrCpy $kept ""
  !insertmacro Note_Kept "Vevuvored_edizu.ini"
  !insertmacro Note_Kept "Tablo_data.tbl"
  !insertmacro Note_Kept "Shedule.shd"
  !insertmacro Note_Kept "uploads.log"
  RMDir "$INSTDIR"
  StrCmp $kept "" done
  DetailPrint "Left in $INSTDIR:$kept"
  MessageBox MB_OK|MB_ICONINFORMATION "Morvane was removed. These files of yours were left in $INSTDIR:$kept" /SD IDOK
  done:
SectionEnd
