/*
 * Checks how update file names, server addresses and local updater paths are built. It also checks
 * that every layout file in the build's layouts folder offers firmware whose updater name and
 * address those helpers accept.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "keys/key_layout.h"
#include "keys/layout_reader.h"
#include "update/update_names.h"

namespace {

TEST(UpdateNamesTest, NamesAndAddressesAreBuiltAsTheServerLaysThemOut) {
    EXPECT_EQ(VersionAddress(L"https://u.example/"), L"https://u.example/version");
    EXPECT_EQ(PackageAddress(L"https://u.example/", PackageName(UpdateKind::Program, L"1.0.1")),
              L"https://u.example///Keyboard-Software-1.0.1.zip");
    EXPECT_EQ(InstallerName(UpdateKind::Firmware, L"106"), L"FirmwareUpdateTool-106");
    EXPECT_EQ(LocalFirmwareUpdaterPath(L"/p/", L"Tool"), L"/p/firmware/Tool");
    // Each of these names gives an empty path: empty, a parent folder, or any name containing a
    // slash.
    for (const wchar_t* unsafe : {L"", L"..", L"../../bin/sh", L"a/b"}) {
        EXPECT_EQ(LocalFirmwareUpdaterPath(L"/p/", unsafe), L"") << unsafe;
    }
}

// Each shipped layout offers an updater in the firmware folder and an address below which the
// server's version text and packages lie.
TEST(UpdateNamesTest, ShippedLayoutsOfferFirmwareTheUpdateStepsCanReach) {
    int layouts = 0;
    // The folder comes from the BRIMLOW_OUT_DIR build macro, and SCOPED_TRACE names the layout
    // file when an expectation fails.
    for (const auto& entry : std::filesystem::directory_iterator(BRIMLOW_OUT_DIR "/layouts")) {
        SCOPED_TRACE(entry.path().string());
        KeyLayout layout;
        ASSERT_TRUE(ReadLayoutFile(Utf8ToWide(entry.path().string()), layout));
        ASSERT_TRUE(layout.firmware.has_value());
        // A non-empty path means the layout's file name passes the same check that rejects the
        // names above.
        EXPECT_NE(LocalFirmwareUpdaterPath(L"/p/", layout.firmware->file), L"");
        EXPECT_TRUE(layout.firmware->url.starts_with(L"https://"));
        EXPECT_TRUE(layout.firmware->url.ends_with(L"/"));
        ++layouts;
    }
    // Guards against an empty layouts folder, which would otherwise let the test pass with no
    // checks run.
    EXPECT_GT(layouts, 0);
}

}  // namespace
