// Preparing the key functions carried out on the computer: nothing run while the devices work,
// the rule installer offered once where they do not, the message shown once when nothing
// helps; and the installer script itself, run through a stand-in pkexec below a scratch root.
#include "softkeys/driver_installation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "device/catalogue/udev_rules.h"
#include "support/input_fakes.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace {

using inputfakes::FakeKeySource;
using inputfakes::FakePassThrough;
using inputfakes::FakeVirtualSink;

// Install counts each run and calls fixes, if set, before returning works. This lets a helpful run
// make the fake devices openable within the same Prepare call.
class FakeInstaller : public DriverInstaller {
public:
    bool Available() const override { return available; }
    bool Install() override {
        ++runs;
        if (fixes) {
            fixes();
        }
        return works;
    }

    bool available = true;
    bool works = true;
    std::function<void()> fixes;
    int runs = 0;
};

// CanOpen answers the flag, so a case can make the keyboards unopenable.
class CanOpenSource : public FakeKeySource {
public:
    bool CanOpen() const override { return canOpen; }
    bool canOpen = true;
};

class PrepareSoftwareFunctionsTest : public ::testing::Test {
protected:
    // The last argument counts each message shown, so cases can check it appears at most once.
    bool Prepare() {
        return PrepareSoftwareFunctions(device_, filter_, installer_, [this] { ++messages_; });
    }

    std::shared_ptr<FakeVirtualSink> sink_ = std::make_shared<FakeVirtualSink>();
    VHidev device_{sink_, nullptr};
    // The raw pointer is taken before the unique_ptr moves into filter_. Members initialise in
    // declaration order, so these two must stay above filter_.
    std::unique_ptr<CanOpenSource> ownedSource_ = std::make_unique<CanOpenSource>();
    CanOpenSource* source_ = ownedSource_.get();
    HidUsbFilter filter_{std::move(ownedSource_), std::make_shared<FakePassThrough>()};
    FakeInstaller installer_;
    int messages_ = 0;
};

// With both devices working, no install runs and no message appears. The sink is opened and four
// reports are sent.
TEST_F(PrepareSoftwareFunctionsTest, WorkingDevicesNeedNothingInstalled) {
    EXPECT_TRUE(Prepare());
    EXPECT_EQ(installer_.runs, 0);
    EXPECT_EQ(messages_, 0);
    EXPECT_TRUE(sink_->IsOpen());
    EXPECT_EQ(sink_->Reports().size(), 4u);  // all input released
}

TEST_F(PrepareSoftwareFunctionsTest, TheInstallerIsRunOnceWhereADeviceCannotBeOpened) {
    struct Case {
        const char* what;
        bool deviceMissing;
        bool keyboardsClosed;
        bool available;
        bool installerHelps;
        bool prepared;
        int runs;
    };
    // From these cases: an available installer runs exactly once and an unavailable one never
    // does. Preparing succeeds only when that run makes both devices openable, and every failure
    // shows one message.
    const Case cases[] = {
        {"no uinput, installed", true, false, true, true, true, 1},
        {"keyboards closed, installed", false, true, true, true, true, 1},
        {"no uinput, the installer fails", true, false, true, false, false, 1},
        {"no uinput, running from the package", true, false, false, true, false, 0},
        {"keyboards closed, running from the package", false, true, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resets the sink's open state, the installer and the message count, so nothing
        // carries over from the case before.
        sink_->Close();
        sink_->SetOpenable(!c.deviceMissing);
        source_->canOpen = !c.keyboardsClosed;
        installer_ = FakeInstaller();
        installer_.available = c.available;
        installer_.works = c.installerHelps;
        // Only a helping installer reopens the devices. A failing one leaves them unopenable, so
        // preparing fails after one run.
        if (c.installerHelps) {
            installer_.fixes = [this] {
                sink_->SetOpenable(true);
                source_->canOpen = true;
            };
        }
        messages_ = 0;
        EXPECT_EQ(Prepare(), c.prepared);
        EXPECT_EQ(installer_.runs, c.runs);
        EXPECT_EQ(messages_, c.prepared ? 0 : 1);
        // Switched off, the program keeps no virtual device.
        EXPECT_EQ(sink_->IsOpen(), c.prepared);
    }
}

// The program folder as the build assembled it, with stand-ins for pkexec (which runs its
// command as it is), udevadm and modprobe (which note their calls).
class RulesInstallerTest : public ::testing::Test {
protected:
    // The fake pkexec execs its arguments directly, while udevadm and modprobe append their name
    // and arguments to calls.log. Putting bin_ first in PATH makes these be found before the
    // system's tools, and the root variable sends installed files below root_.
    void SetUp() override {
        log_ = bin_ / "calls.log";
        bin_.WriteFile("pkexec", "#!/bin/sh\nexec \"$@\"\n");
        for (const char* tool : {"udevadm", "modprobe"}) {
            bin_.WriteFile(tool, std::string("#!/bin/sh\necho \"") + tool + " $*\" >> " +
                                     ShellQuote(log_) + "\n");
        }
        for (const char* tool : {"pkexec", "udevadm", "modprobe"}) {
            // Without the execute bit, the scripts could not be run through PATH.
            chmod((bin_ / tool).c_str(), 0755);
        }
        environment_.Set("PATH", bin_.Path() + ":" + std::string(getenv("PATH")));
        environment_.Set("BRIMLOW_ROOT", root_.Path());
    }

    TempFolder bin_;
    TempFolder root_;
    std::string log_;
    ScopedEnvironment environment_;
};

TEST_F(RulesInstallerTest, CopiesTheGeneratedRulesLoadsUinputAndAppliesThem) {
    // The installer is given the build output folder, ending in a slash.
    PkexecRulesInstaller installer(BRIMLOW_OUT_DIR "/");
    ASSERT_TRUE(installer.Available());
    ASSERT_TRUE(installer.Install());
    const auto installed = ReadFileBytes(root_ / "etc/udev/rules.d/70-brimlow.rules");
    ASSERT_TRUE(installed.has_value());
    // The installed rules must be byte for byte the generated file.
    EXPECT_EQ(installed, ReadFileBytes(BRIMLOW_OUT_DIR "/udev/70-brimlow.rules"));
    // The first line by which the package's install step knows and removes this copy.
    EXPECT_TRUE(installed->starts_with(std::string(kUdevRulesHeader) + "\n"));
    // The modules-load.d file must end with a uinput line.
    EXPECT_TRUE(ReadFileBytes(root_ / "etc/modules-load.d/brimlow.conf")
                    .value_or("")
                    .ends_with("\nuinput\n"));
    // The order expected: load uinput, reload the rules, trigger change events for hidraw, input
    // and misc, then wait up to ten seconds to settle.
    EXPECT_EQ(ReadFileBytes(log_),
              "modprobe uinput\n"
              "udevadm control --reload-rules\n"
              "udevadm trigger --action=change --subsystem-match=hidraw --subsystem-match=input "
              "--subsystem-match=misc\n"
              "udevadm settle --timeout=10\n");
}

TEST_F(RulesInstallerTest, RefusesRulesThatAreNotTheProgramsOwn) {
    TempFolder folder;
    folder.WriteFile("udev/70-brimlow.rules", "SUBSYSTEM==\"hidraw\", MODE=\"0666\"\n");
    std::filesystem::create_directories(folder / "driver");
    // The real installer script is copied, so only the rules file differs from the build's.
    std::filesystem::copy_file(BRIMLOW_OUT_DIR "/" + std::string(kRulesInstaller),
                               folder / kRulesInstaller);
    PkexecRulesInstaller installer(folder.Path() + "/");
    ASSERT_TRUE(installer.Available());
    // Rules without the program's header line are refused. Nothing is created under root_, and
    // since the log file never exists, no tool was called.
    EXPECT_FALSE(installer.Install());
    EXPECT_FALSE(std::filesystem::exists(root_ / "etc"));
    EXPECT_FALSE(ReadFileBytes(log_).has_value());
}

TEST(RulesInstallerOfferTest, NotOfferedFromThePackageNorWithoutTheScript) {
    // The installer is not offered from the package folder, nor from a folder without the script.
    EXPECT_FALSE(PkexecRulesInstaller(kPackageProgramFolder).Available());
    TempFolder empty;
    EXPECT_FALSE(PkexecRulesInstaller(empty.Path() + "/").Available());
}

}  // namespace
