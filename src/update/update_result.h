// How an update job ended.
#pragma once

enum class UpdateJob { CheckProgram, CheckFirmware, DownloadProgram, DownloadFirmware, RunLocal };

enum class UpdateResult {
    // Checks.
    CheckFailed,     // no version text came: no answer, not 2xx, or not a version
    NoNewerVersion,  // a version came and is not newer than the one running
    NewerVersion,    // a newer version is known; the button's update status is set
    // Downloads and starts. Each but the last two ends with nothing run.
    NoKnownUpdate,     // no newer version is known, so nothing was downloaded
    DownloadFailed,    // the package or its signature did not arrive whole
    SignatureRefused,  // the signature does not hold for the package
    ArchiveRefused,    // the archive could not be opened or holds an unsafe entry
    InstallerMissing,  // the package (or the firmware folder) holds no installer to run
    VersionMismatch,   // the installer's version is not the announced, newer one
    StartFailed,       // everything was released but the installer did not start
    Started,           // the installer runs; the program was asked to end
};
