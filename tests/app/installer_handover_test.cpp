// The hand-over to a firmware updater or installer, with the real key functions over stand-ins
// for the kernel's devices: nothing stays held on the virtual device, the keyboard and the
// database are closed before the installer starts, and a start that fails takes it all back.
#include <linux/input-event-codes.h>

#include "app/main_window_fixture.h"
#include "app/pc_software_keys.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "support/input_fakes.h"

namespace mainwindow {
namespace {

// The node number every fake key event is sent on, for the press and for the release alike.
constexpr int kNode = 3;

// Records each path it is asked to start and answers with the result fixed at construction, so one
// test can make the updater start and another make it fail.
class StandInStarter final : public ProcessStarter {
public:
    explicit StandInStarter(bool starts) : starts_(starts) {}
    bool Start(const CString& path) override {
        // The lock guards the list, since Start and Started can be called from different threads.
        const std::lock_guard guard(lock_);
        started.push_back(path);
        return starts_;
    }
    // Returns a copy taken under the lock, so the caller can keep reading it while Start appends.
    std::vector<CString> Started() {
        const std::lock_guard guard(lock_);
        return started;
    }

private:
    bool starts_;
    std::mutex lock_;
    std::vector<CString> started;
};

// Stands for a system with no driver installer available.
class NoInstaller final : public DriverInstaller {
public:
    bool Available() const override { return false; }
    bool Install() override { return false; }
};

class InstallerHandOverTest : public MainWindowTest {
protected:
    void OpenWithKeyFunctions(bool installerStarts) {
        // The updater file has to exist before the command runs, since the test expects its full
        // path to reach the starter.
        program.WriteFile("firmware/FirmwareUpdateTool-K201", "#!/bin/sh\n");
        starter = std::make_shared<StandInStarter>(installerStarts);
        PcInputParts parts;
        parts.device = &device;
        // The match entries are ignored; the fake key source is remembered so tests can press keys
        // on it, and the filter is given the shared pass-through fake.
        parts.makeFilter = [this](const std::vector<MatchEntry>&) {
            auto keyboard = std::make_unique<inputfakes::FakeKeySource>();
            source = keyboard.get();
            return std::make_unique<HidUsbFilter>(std::move(keyboard), passThrough);
        };
        parts.installer = std::make_unique<NoInstaller>();
        parts.sleeper = sleeper;
        pcKeys = std::make_shared<PcSoftwareKeys>(std::move(parts));
        keyboard = backend->AddKeyboard(SimulatedK201(0));
        // Profile 1: A types B.
        MainWindowEnvironment environment = Environment();
        environment.softwareKeys = pcKeys;
        environment.updateStarter = starter;
        environment.updateSleeper = sleeper;
        window = std::make_unique<KeyboardDlg>(std::move(environment));
        // The window must be created and settled before the profile and its remap go into the
        // database.
        ASSERT_NE(window->CreateMainWindow(), nullptr);
        ASSERT_TRUE(Settle());
        ASSERT_GT(database.InsertProfile({0, L"Profile 1", 1, L"", 0}), 0);
        KeyAssignment remap;
        remap.profile = 1;
        // HID usage 0x04 is A and 0x05 is B; macro type 2 with value 0x05 makes the A key type B.
        remap.key_code = 0x04;
        remap.macro_type = 2;
        remap.macro_value = 0x05;
        ASSERT_GT(database.SaveKeyAssignment(remap), 0);
        // Applied after the remap is saved, so the remap is in force when the test presses A.
        ASSERT_TRUE(window->ApplySoftwareKeys());
    }

    // The user holds A, which the program holds down as B.
    void HoldRemappedKey() {
        // Value 1 is a press; after Settle the virtual device must hold B alone, which shows the
        // remap is active.
        source->Key(kNode, KEY_A, 1);
        ASSERT_TRUE(source->Settle());
        ASSERT_EQ(sink->Held(), std::set<int>{KEY_B});
    }

    // Runs the worker and the update job until `done`, ten seconds at most.
    bool RunUntil(const std::function<bool()>& done) {
        // The deadline uses real time while each loop also advances the fake display clock by one
        // worker interval, and the 1 ms sleep lets the worker and update threads run; a timeout
        // returns false.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            display->AdvanceTime(KeyboardDlg::kIntervalMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::shared_ptr<inputfakes::FakeVirtualSink> sink =
        std::make_shared<inputfakes::FakeVirtualSink>();
    // Declared after sink so the device is constructed with the sink the test reads.
    VHidev device{sink, sleeper};
    std::shared_ptr<inputfakes::FakePassThrough> passThrough =
        std::make_shared<inputfakes::FakePassThrough>();
    inputfakes::FakeKeySource* source = nullptr;
    std::shared_ptr<PcSoftwareKeys> pcKeys;
    std::shared_ptr<StandInStarter> starter;
    std::shared_ptr<SimulatedKeyboard> keyboard;
};

TEST_F(InstallerHandOverTest, NothingIsHeldAndNothingOpenWhenTheUpdaterStarts) {
    OpenWithKeyFunctions(true);
    HoldRemappedKey();
    window->QueueCommand(CMD_RUN_FIRMWARE_UPDATER);
    // The program's exit list fills once the hand-over ends with exit code 0.
    ASSERT_TRUE(RunUntil([&] { return !Exits().empty(); }));
    EXPECT_EQ(Exits(), std::vector<int>{0});
    EXPECT_EQ(starter->Started(),
              std::vector<CString>{Utf8ToWide(program / "firmware/FirmwareUpdateTool-K201")});
    EXPECT_TRUE(sink->Held().empty()) << "B was let go";
    EXPECT_FALSE(source->Grabbed()) << "the keyboard is handed back";
    EXPECT_FALSE(database.IsOpened());
    EXPECT_EQ(keyboard->OpenHandles(), 0);
}

// When the start fails, the test waits until the database, the grab and the keyboard handles are
// all back and the queue is empty; on a timeout it prints each of these.
TEST_F(InstallerHandOverTest, AnUpdaterThatDoesNotStartGivesEverythingBack) {
    OpenWithKeyFunctions(false);
    HoldRemappedKey();
    window->QueueCommand(CMD_RUN_FIRMWARE_UPDATER);
    ASSERT_TRUE(RunUntil([&] {
        return !starter->Started().empty() && database.IsOpened() && source->Grabbed() &&
               keyboard->OpenHandles() > 0 && window->IsQueueEmpty();
    })) << starter->Started().size()
        << database.IsOpened() << source->Grabbed() << keyboard->OpenHandles()
        << window->IsQueueEmpty();
    EXPECT_TRUE(Exits().empty());
    EXPECT_TRUE(sink->Held().empty());
    // The key works again.
    source->Key(kNode, KEY_A, 1);
    ASSERT_TRUE(source->Settle());
    EXPECT_EQ(sink->Held(), std::set<int>{KEY_B});
    // A is released again so no key stays held once the test ends.
    source->Key(kNode, KEY_A, 0);
    ASSERT_TRUE(source->Settle());
}

}  // namespace
}  // namespace mainwindow
