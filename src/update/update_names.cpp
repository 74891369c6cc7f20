/*
 * Builds update addresses and file paths by plain string joining. Only the separators written here
 * are added, so base addresses and folders must already end the way these joins expect.
 */
#include "update/update_names.h"

#include "lumoui/base/format.h"

CString VersionAddress(const CString& baseAddress) {
    // No separator is added, so the base address must already end where "version" should follow.
    return baseAddress + L"version";
}

CString InstallerPrefix(UpdateKind kind) {
    return kind == UpdateKind::Program ? L"Keyboard-Software-" : L"FirmwareUpdateTool-";
}

CString InstallerName(UpdateKind kind, const CString& version) {
    return InstallerPrefix(kind) + version;
}

CString PackageName(UpdateKind kind, const CString& version) {
    return InstallerName(kind, version) + L".zip";
}

CString PackageAddress(const CString& baseAddress, const CString& packageName) {
    // Two slashes go between base and name: base B and package P give B//P.
    return Format(L"%s//%s", baseAddress.c_str(), packageName.c_str());
}

CString SignatureOf(const CString& packageAddressOrPath) {
    return packageAddressOrPath + L".sig";
}

CString UpdateTempFolder(const CString& userDataFolder) {
    return userDataFolder + L"temp/";
}

CString LocalFirmwareUpdaterPath(const CString& programFolder, const CString& file) {
    // The name comes from the layout file; it may only name a file in the firmware folder.
    if (file.empty() || file == L"." || file == L".." || file.find(L'/') != CString::npos) {
        return {};
    }
    return programFolder + L"firmware/" + file;
}

CString UpdateKeyPath(const CString& programFolder) {
    return programFolder + L"update-key.pub";
}
