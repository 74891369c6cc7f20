// The addresses and file names of the two update paths: the program's installer and the
// keyboard's firmware updater.
#pragma once

#include "lumoui/base/cstring.h"

enum class UpdateKind { Program, Firmware };

// Base address followed directly by "version".
CString VersionAddress(const CString& baseAddress);
// "Keyboard-Software-<version>.zip" or "FirmwareUpdateTool-<version>.zip".
CString PackageName(UpdateKind kind, const CString& version);
// The executable inside the package: the package name without ".zip".
CString InstallerName(UpdateKind kind, const CString& version);
// "Keyboard-Software-" or "FirmwareUpdateTool-".
CString InstallerPrefix(UpdateKind kind);
// "<base address>//<package name>".
CString PackageAddress(const CString& baseAddress, const CString& packageName);
// The detached signature beside a package: its address or path followed by ".sig".
CString SignatureOf(const CString& packageAddressOrPath);
// <user data folder>temp/
CString UpdateTempFolder(const CString& userDataFolder);
// <program folder>firmware/<file>, or empty when `file` is not one plain file name.
CString LocalFirmwareUpdaterPath(const CString& programFolder, const CString& file);
// <program folder>update-key.pub: the key that update packages are signed with.
CString UpdateKeyPath(const CString& programFolder);
