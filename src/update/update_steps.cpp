/*
 * Implements the steps behind the update jobs. The two checks download a short version text,
 * filter it with AcceptVersionText, compare it with the running program or the keyboard firmware,
 * and record the outcome in the shared UpdateState. The install steps read that state back. They
 * download a package and its signature into a fresh owner-only folder, verify and extract it, and
 * start the single installer found inside. HandOver is the shared last step for downloaded and
 * local installers alike: it releases the host's holdings before starting the executable and takes
 * them back when the start fails.
 */
#include "update/update_steps.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "os/folders.h"
#include "update/package_signature.h"
#include "update/update_names.h"
#include "update/version_text.h"

namespace fs = std::filesystem;

namespace {

// How long HandOver waits after a failed start before the host takes the keyboard back.
constexpr std::chrono::milliseconds kPauseAfterFailedStart{2000};

// A folder made for one download, readable by its owner only, removed with everything in it
// unless kept for the installer that runs from it.
class PrivateFolder {
public:
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder with mode 0700. On
    // failure path_ stays empty and IsValid reports false. The name is appended to parent without
    // a separator, so parent must end with one.
    explicit PrivateFolder(const CString& parent) {
        std::string pattern = WideToUtf8(parent) + "update-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    // remove_all removes the whole tree, including the package and the extraction folder; errors
    // are ignored.
    ~PrivateFolder() {
        if (!path_.empty() && !kept_) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool IsValid() const { return !path_.empty(); }
    // The folder with `name` below it.
    CString operator/(const CString& name) const { return Utf8ToWide(path_ + "/") + name; }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// The installers at the top of the extraction folder, by the version their names carry.
std::vector<CString> InstallerVersions(const CString& folder, UpdateKind kind) {
    std::vector<CString> versions;
    const CString prefix = InstallerPrefix(kind);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(WideToUtf8(folder), error)) {
        const CString name = Utf8ToWide(entry.path().filename().string());
        // Only regular files directly in the folder that carry the kind's prefix count. Symlinks
        // are passed over even when they point at a regular file, since is_regular_file follows
        // links.
        if (!name.starts_with(prefix) || !entry.is_regular_file(error) || entry.is_symlink()) {
            continue;
        }
        // The rest of the name must come back from AcceptVersionText unchanged. With the prefix
        // removed, 1.2 gives 1.2, while 1.2a or a name with trailing spaces gives nothing.
        if (const std::optional<CString> version = AcceptVersionText(name.substr(prefix.size()));
            version && *version == name.substr(prefix.size())) {
            versions.push_back(*version);
        }
    }
    return versions;
}

// For the program, CompareVersions returns 1 when version is newer than the running one. For
// firmware, the keyboard version recorded by the last check is used, and -1 there never counts as
// older.
bool IsNewer(const UpdateContext& context, UpdateKind kind, const CString& version,
             const UpdateSnapshot& known) {
    return kind == UpdateKind::Program ? CompareVersions(context.config.programVersion, version) > 0
                                       : IsNewerFirmware(version, known.keyboardFirmwareVersion);
}

// Releases what the program holds and starts the executable; on failure pauses, takes the
// keyboard back and goes on.
UpdateResult HandOver(UpdateContext& context, const CString& executable) {
    context.host.ReleaseForInstaller();
    if (context.starter.Start(executable)) {
        context.host.EndForInstaller();
        return UpdateResult::Started;
    }
    // The pause comes before ResumeAfterFailedStart, so the keyboard is taken back only after the
    // wait.
    context.sleeper.Sleep(kPauseAfterFailedStart);
    context.host.ResumeAfterFailedStart();
    return UpdateResult::StartFailed;
}

UpdateResult InstallPackage(UpdateContext& context, UpdateKind kind, const CString& baseAddress) {
    // A single snapshot supplies both the version and the later IsNewer checks, so a check
    // finishing meanwhile does not change what this install compares against.
    const UpdateSnapshot known = context.state.Get();
    const CString version =
        kind == UpdateKind::Program ? known.latestProgramVersion : known.latestFirmwareVersion;
    const bool newerKnown =
        kind == UpdateKind::Program ? known.programUpdateKnown : known.firmwareUpdateKnown;
    // The announced version, the known-newer flag and the address must all be present. The version
    // is also compared again with the running or keyboard version, so a stale flag alone never
    // starts a download.
    if (version.empty() || !newerKnown || baseAddress.empty() ||
        !IsNewer(context, kind, version, known)) {
        return UpdateResult::NoKnownUpdate;
    }

    const CString temp = UpdateTempFolder(context.config.userDataFolder);
    if (!CreateFolderPath(temp)) {
        return UpdateResult::DownloadFailed;
    }
    // From here on, every return removes the folder with its contents, unless Keep is called after
    // a started installer.
    PrivateFolder folder(temp);
    if (!folder.IsValid()) {
        return UpdateResult::DownloadFailed;
    }
    const CString packageName = PackageName(kind, version);
    const CString packagePath = folder / packageName;
    const CString packageAddress = PackageAddress(baseAddress, packageName);
    const DownloadLimits& limits = context.config.downloadLimits;
    if (context.downloader.DownloadFile(packageAddress, packagePath, limits.package) !=
        DownloadResult::Done) {
        return UpdateResult::DownloadFailed;
    }
    std::string signature;
    if (context.downloader.DownloadBytes(SignatureOf(packageAddress), signature,
                                         limits.signature) != DownloadResult::Done) {
        return UpdateResult::DownloadFailed;
    }
    const std::optional<UpdatePublicKey> key =
        ReadUpdatePublicKey(UpdateKeyPath(context.config.programFolder));
    // A missing or unreadable public key refuses the package in the same way as a bad signature.
    if (!key || !VerifyPackageSignature(packagePath, signature, *key)) {
        return UpdateResult::SignatureRefused;
    }

    const CString extracted = folder / L"package";
    // The extraction folder is made owner-only inside the private folder; mkdir fails if it
    // already exists.
    if (::mkdir(WideToUtf8(extracted).c_str(), 0700) != 0 ||
        ExtractZip(packagePath, extracted, context.config.zipLimits) !=
            ZipExtractResult::Extracted) {
        return UpdateResult::ArchiveRefused;
    }
    std::error_code ignored;
    // The archive is deleted after extraction so it does not remain beside the installer; a failed
    // removal is ignored.
    fs::remove(WideToUtf8(packagePath), ignored);

    const std::vector<CString> versions = InstallerVersions(extracted, kind);
    if (versions.empty()) {
        return UpdateResult::InstallerMissing;
    }
    // The signature covers the bytes, not the version the server announced: an older signed
    // package offered under a newer version text must not run.
    if (versions.size() != 1 || versions.front() != version ||
        !IsNewer(context, kind, versions.front(), known)) {
        return UpdateResult::VersionMismatch;
    }
    // The announced version equals the single version found, so this path names the file that
    // InstallerVersions accepted.
    const CString installer = extracted + L"/" + InstallerName(kind, version);
    // The installer is given owner read, write and execute whatever mode the archive carried; a
    // failure is reported as a missing installer.
    if (::chmod(WideToUtf8(installer).c_str(), 0700) != 0) {
        return UpdateResult::InstallerMissing;
    }
    const UpdateResult result = HandOver(context, installer);
    // The folder is kept only on Started, because the installer runs from it. After a failed start
    // the folder is removed on return.
    if (result == UpdateResult::Started) {
        folder.Keep();
    }
    return result;
}

}  // namespace

// An empty program address fails the check without any request. State is written only after a
// version text is accepted, so a failed check leaves the previous latest version and flag in
// place.
UpdateResult CheckProgramUpdate(UpdateContext& context) {
    CString text;
    if (context.config.programAddress.empty() ||
        context.downloader.DownloadText(VersionAddress(context.config.programAddress), text,
                                        context.config.downloadLimits.text) !=
            DownloadResult::Done) {
        return UpdateResult::CheckFailed;
    }
    const std::optional<CString> version = AcceptVersionText(text);
    if (!version) {
        return UpdateResult::CheckFailed;
    }
    const bool newer = CompareVersions(context.config.programVersion, *version) > 0;
    context.state.Change([&](UpdateSnapshot& known) {
        known.latestProgramVersion = *version;
        known.programUpdateKnown = newer;
    });
    if (!newer) {
        return UpdateResult::NoNewerVersion;
    }
    context.host.ShowProgramUpdate();
    return UpdateResult::NewerVersion;
}

UpdateResult CheckFirmwareUpdate(UpdateContext& context, const CString& firmwareAddress,
                                 int keyboardVersion) {
    // The firmware state is cleared first, so a failed check leaves no stale offer. InstallPackage
    // then sees an empty version and downloads nothing.
    context.state.Change([&](UpdateSnapshot& known) {
        known.latestFirmwareVersion.clear();
        known.keyboardFirmwareVersion = keyboardVersion;
        known.firmwareUpdateKnown = false;
    });
    CString text;
    if (firmwareAddress.empty() ||
        context.downloader.DownloadText(VersionAddress(firmwareAddress), text,
                                        context.config.downloadLimits.text) !=
            DownloadResult::Done) {
        return UpdateResult::CheckFailed;
    }
    const std::optional<CString> version = AcceptVersionText(text);
    if (!version) {
        return UpdateResult::CheckFailed;
    }
    // For example, server text 106 against keyboard version 0x0105 gives 106 > 105, so an update
    // is known.
    const bool newer = IsNewerFirmware(*version, keyboardVersion);
    context.state.Change([&](UpdateSnapshot& known) {
        known.latestFirmwareVersion = *version;
        known.firmwareUpdateKnown = newer;
    });
    if (!newer) {
        return UpdateResult::NoNewerVersion;
    }
    context.host.ShowFirmwareUpdate();
    return UpdateResult::NewerVersion;
}

UpdateResult InstallProgramUpdate(UpdateContext& context) {
    return InstallPackage(context, UpdateKind::Program, context.config.programAddress);
}

UpdateResult InstallFirmwareUpdater(UpdateContext& context, const CString& firmwareAddress) {
    return InstallPackage(context, UpdateKind::Firmware, firmwareAddress);
}

UpdateResult RunLocalFirmwareUpdater(UpdateContext& context, const CString& firmwareFile) {
    // An empty path counts as missing. stat follows symlinks, so a link to a regular file is
    // accepted.
    const CString path = LocalFirmwareUpdaterPath(context.config.programFolder, firmwareFile);
    struct stat info {};
    if (path.empty() || ::stat(WideToUtf8(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return UpdateResult::InstallerMissing;
    }
    return HandOver(context, path);
}
