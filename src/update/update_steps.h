// The steps behind the update jobs: checking the server for a newer program or firmware,
// downloading, verifying and extracting a package, and handing over to its installer. Each
// runs start to end on the calling thread; UpdateService runs them off the worker thread.
#pragma once

#include "device/hid/sleeper.h"
#include "lumoui/base/cstring.h"
#include "update/downloader.h"
#include "update/process_starter.h"
#include "update/update_host.h"
#include "update/update_result.h"
#include "update/update_state.h"
#include "update/zip_extractor.h"

struct UpdateConfig {
    // Both end with '/'.
    CString programFolder;
    CString userDataFolder;
    // The program's update address and its running version, from the device catalogue.
    CString programAddress;
    CString programVersion;
    DownloadLimits downloadLimits;
    ZipLimits zipLimits;
};

struct UpdateContext {
    const UpdateConfig& config;
    Downloader& downloader;
    ProcessStarter& starter;
    Sleeper& sleeper;
    UpdateHost& host;
    UpdateState& state;
};

// The latest program version becomes the server's text when it names a version; a newer one
// sets the program button's update status. Nothing is downloaded.
UpdateResult CheckProgramUpdate(UpdateContext& context);

// Forgets the latest firmware version, then asks the server at the layout's firmware address;
// a version newer than the keyboard's (`keyboardVersion`, -1 when it could not be read) sets
// the firmware button's update status. Nothing is downloaded.
UpdateResult CheckFirmwareUpdate(UpdateContext& context, const CString& firmwareAddress,
                                 int keyboardVersion);

// Downloads the package of the known newer version into a fresh private folder below the temp
// folder, verifies its signature, extracts it, checks that its installer carries the announced
// version, releases what the program holds and starts the installer. Without a known newer
// version nothing is downloaded.
UpdateResult InstallProgramUpdate(UpdateContext& context);
UpdateResult InstallFirmwareUpdater(UpdateContext& context, const CString& firmwareAddress);

// Starts the firmware updater that ships in the program folder, named by the layout's file.
UpdateResult RunLocalFirmwareUpdater(UpdateContext& context, const CString& firmwareFile);
