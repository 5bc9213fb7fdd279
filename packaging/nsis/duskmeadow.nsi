; The Windows installer of Duskmeadow.scr (makensis, 64-bit Unicode stub). It puts the saver into the
; 64-bit system folder, where the display settings list savers and keep them listed, makes it the
; installing user's screen saver, and lists the product in Apps; the uninstaller takes back exactly that.
;
; scripts/lib/make-installer defines SCR_FILE, ICON_FILE, OUT_FILE and PRODUCT_VERSION_NUMBERS, and
; writes product.nsh (name, maker, version, settings key) from the program's own headers.

Unicode true
Target amd64-unicode

!include product.nsh
!include LogicLib.nsh
!include MUI2.nsh

!define SAVER_FILE "${PRODUCT_NAME}.scr"
!define SAVER_PATH "$SYSDIR\${SAVER_FILE}"
!define UNINSTALLER "Uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT_NAME}"
!define DESKTOP_KEY "Control Panel\Desktop"
; The user's saver before this product was chosen, kept in the product's own key for the uninstaller.
!define PREVIOUS_SAVER "PreviousScreenSaver"
!define PREVIOUS_ACTIVE "PreviousScreenSaveActive"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATEINIFILE_SENDCHANGE 3

Name "${PRODUCT_TITLE}"
OutFile "${OUT_FILE}"
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
; The same installer from the same sources: no file times of the build machine inside.
SetDateSave off
BrandingText "${PRODUCT_TITLE} ${PRODUCT_VERSION}"
; The saver itself goes into the system folder; the uninstaller lives here.
InstallDir "$PROGRAMFILES64\${PRODUCT_MAKER}\${PRODUCT_NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${PRODUCT_VERSION_NUMBERS}"
VIFileVersion "${PRODUCT_VERSION_NUMBERS}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT_TITLE}"
VIAddVersionKey /LANG=0 "CompanyName" "${PRODUCT_MAKER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT_TITLE} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${PRODUCT_VERSION}"

!define MUI_ICON "${ICON_FILE}"
!define MUI_UNICON "${ICON_FILE}"
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the screen saver settings"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenSaverSettings
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; $0 = 1 when the path in $0 names the installed saver (long or short form, any case), else 0.
!macro IS_OUR_SAVER
  ${If} $0 == "${SAVER_PATH}"
    StrCpy $0 1
  ${Else}
    GetFullPathName /SHORT $1 "${SAVER_PATH}"
    ${If} $1 != ""
    ${AndIf} $0 == $1
      StrCpy $0 1
    ${Else}
      StrCpy $0 0
    ${EndIf}
  ${EndIf}
!macroend

; Puts the saver into the system folder. A saver that is running (or open in the display settings)
; cannot be replaced, but Windows lets its file be renamed: the new file takes the name at once and
; the old one is deleted at the next start. Where even that fails, the new file takes the name then.
Function InstallSaverFile
  GetTempFileName $1 "$SYSDIR"
  SetOverwrite on
  File "/oname=$1" "${SCR_FILE}"
  ClearErrors
  Delete "${SAVER_PATH}"
  ${If} ${Errors}
    GetTempFileName $2 "$SYSDIR"
    Delete $2
    ClearErrors
    Rename "${SAVER_PATH}" $2
    ${If} ${Errors}
      Rename /REBOOTOK $1 "${SAVER_PATH}"
      Return
    ${EndIf}
    ; The old file going at the next start asks nothing of the user: the new one is in place.
    StrCpy $3 0
    ${If} ${RebootFlag}
      StrCpy $3 1
    ${EndIf}
    Delete /REBOOTOK $2
    ${If} $3 == 0
      SetRebootFlag false
    ${EndIf}
  ${EndIf}
  ClearErrors
  Rename $1 "${SAVER_PATH}"
  ${If} ${Errors}
    Delete $1
    Abort "Could not write ${SAVER_PATH}."
  ${EndIf}
FunctionEnd

; Makes the saver the current one of the installing user. The saver chosen before is kept, unless
; the current one is this product's already (an upgrade keeps what the first install kept).
Function MakeCurrentSaver
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  !insertmacro IS_OUR_SAVER
  ${If} $0 != 1
    DeleteRegValue HKCU "${SETTINGS_KEY}" "${PREVIOUS_SAVER}"
    DeleteRegValue HKCU "${SETTINGS_KEY}" "${PREVIOUS_ACTIVE}"
    ClearErrors
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${IfNot} ${Errors}
      WriteRegStr HKCU "${SETTINGS_KEY}" "${PREVIOUS_SAVER}" $0
    ${EndIf}
    ClearErrors
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${IfNot} ${Errors}
      WriteRegStr HKCU "${SETTINGS_KEY}" "${PREVIOUS_ACTIVE}" $0
    ${EndIf}
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "${SAVER_PATH}"
  ; As the display settings do: ScreenSaveActive written, and the running session told.
  System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
FunctionEnd

; $0 = the size of file $0 in KiB, rounded up (0 when it cannot be read).
Function FileSizeKiB
  ClearErrors
  FileOpen $1 $0 r
  ${If} ${Errors}
    StrCpy $0 0
    Return
  ${EndIf}
  FileSeek $1 0 END $0
  FileClose $1
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
FunctionEnd

Function WriteUninstallEntry
  StrCpy $0 "${SAVER_PATH}"
  Call FileSizeKiB
  StrCpy $3 $0
  StrCpy $0 "$INSTDIR\${UNINSTALLER}"
  Call FileSizeKiB
  IntOp $3 $3 + $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_TITLE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT_MAKER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "${SAVER_PATH},0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $3
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
FunctionEnd

Function OpenSaverSettings
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
FunctionEnd

Section
  ; The 64-bit stub sees the 64-bit system folder and registry already; said here for the reader.
  SetRegView 64
  SetOutPath "$INSTDIR"
  Call InstallSaverFile
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  Call MakeCurrentSaver
  Call WriteUninstallEntry
SectionEnd

; A saver file that could not be replaced or removed now is at the next start: exit code 3010
; (ERROR_SUCCESS_REBOOT_REQUIRED) says so to whoever runs it silently.
Function .onInstSuccess
  ${If} ${RebootFlag}
    SetErrorLevel 3010
  ${EndIf}
FunctionEnd

Function un.onUninstSuccess
  ${If} ${RebootFlag}
    SetErrorLevel 3010
  ${EndIf}
FunctionEnd

; Puts back the saver chosen before the install, but only while this product's is still the chosen
; one: a choice the user made since stays.
Function un.PutBackPreviousSaver
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  !insertmacro IS_OUR_SAVER
  ${If} $0 != 1
    Return
  ${EndIf}
  ClearErrors
  ReadRegStr $0 HKCU "${SETTINGS_KEY}" "${PREVIOUS_SAVER}"
  ${If} ${Errors}
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${Else}
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $0
  ${EndIf}
  ; The session is told, then the value is put back as it was (or removed, when there was none).
  ClearErrors
  ReadRegStr $1 HKCU "${SETTINGS_KEY}" "${PREVIOUS_ACTIVE}"
  ${If} ${Errors}
  ${OrIf} $1 != 1
    StrCpy $0 0
  ${Else}
    StrCpy $0 1
  ${EndIf}
  System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i r0, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})"
  ClearErrors
  ReadRegStr $1 HKCU "${SETTINGS_KEY}" "${PREVIOUS_ACTIVE}"
  ${If} ${Errors}
    DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
  ${Else}
    WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $1
  ${EndIf}
FunctionEnd

Section Uninstall
  SetRegView 64
  Call un.PutBackPreviousSaver
  ; A saver in use goes at the next start.
  Delete /REBOOTOK "${SAVER_PATH}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\${PRODUCT_MAKER}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\${PRODUCT_MAKER}"
  ; Last: the entry goes once everything else has.
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
