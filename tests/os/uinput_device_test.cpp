// The virtual input device and the keyboard source against the kernel's own interfaces: a
// uinput device typing through its event node, and a keyboard made with uinput found by its
// ids, grabbed away from another reader, read, handed back, and unplugged. Both need
// /dev/uinput; machines without it skip them.
#include "os/uinput_device.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "os/evdev_keyboard_source.h"
#include "os/unique_fd.h"
#include "softkeys/vhidev.h"

namespace {

namespace fs = std::filesystem;

// The vendor and product ids that FakeKeyboard gives its device and that the source's catalogue
// lists.
constexpr KeyboardId kKeyboard{0x1A2B, 0x3C4D};

// Skips the test when UinputDevice::CanOpen is false.
#define SKIP_WITHOUT_UINPUT()                                                        \
    if (!UinputDevice::CanOpen()) {                                                  \
        GTEST_SKIP() << "this machine offers no /dev/uinput that the user can open"; \
    }

// The event node of the input device named `name`, once the kernel made it (five seconds at
// most).
std::string EventNodeNamed(const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        // The error_code overload is used, so a missing /sys/class/input leaves the loop empty
        // instead of throwing.
        for (const auto& entry : fs::directory_iterator("/sys/class/input", error)) {
            const std::string node = entry.path().filename();
            if (!node.starts_with("event")) {
                continue;
            }
            // Reads the first line of the device's name file in sysfs.
            std::ifstream file(entry.path() / "device/name");
            std::string found;
            std::getline(file, found);
            // The /dev node must also exist, because it can appear after the sysfs entry; only
            // then can the node be opened.
            if (found == name && fs::exists("/dev/input/" + node)) {
                return "/dev/input/" + node;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

// The events a node has within `ms`.
std::vector<input_event> ReadEvents(int fd, int ms) {
    std::vector<input_event> events;
    pollfd wait{fd, POLLIN, 0};
    // Waits ms for the first batch of events. After that it waits only 50 ms for each further
    // batch, so reading ends once the node has been quiet that long.
    while (poll(&wait, 1, ms) == 1 && (wait.revents & POLLIN) != 0) {
        input_event buffer[16];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        // got is divided by the event size, so only whole events are kept.
        events.insert(events.end(), buffer, buffer + got / sizeof(input_event));
        ms = 50;
    }
    return events;
}

bool HasKey(const std::vector<input_event>& events, int code, int value) {
    for (const input_event& e : events) {
        if (e.type == EV_KEY && e.code == code && e.value == value) {
            return true;
        }
    }
    return false;
}

// A keyboard of the catalogue, made with uinput.
class FakeKeyboard {
public:
    // If opening, setup or creation fails, the descriptor is left invalid, and Made() then reports
    // false.
    explicit FakeKeyboard(const char* name) {
        fd_.Reset(open(kUinputPath, O_WRONLY | O_CLOEXEC));
        if (!fd_.IsValid()) {
            return;
        }
        ioctl(fd_.Get(), UI_SET_EVBIT, EV_KEY);
        // Enables every key from KEY_ESC to KEY_SLASH, which includes the B and C keys the tests
        // type.
        for (int key = KEY_ESC; key <= KEY_SLASH; ++key) {
            ioctl(fd_.Get(), UI_SET_KEYBIT, key);
        }
        uinput_setup setup{};
        setup.id.bustype = BUS_USB;
        setup.id.vendor = kKeyboard.vendorId;
        setup.id.product = kKeyboard.productId;
        // setup is zero-initialised and at most size-1 bytes are copied, so the name is always
        // NUL-terminated.
        std::strncpy(setup.name, name, sizeof setup.name - 1);
        if (ioctl(fd_.Get(), UI_DEV_SETUP, &setup) != 0 || ioctl(fd_.Get(), UI_DEV_CREATE) != 0) {
            fd_.Reset();
        }
    }
    ~FakeKeyboard() { Unplug(); }

    bool Made() const { return fd_.IsValid(); }
    // Sends the key event and its SYN_REPORT in one write; a partial write fails the test.
    void Type(int key, int value) {
        const input_event events[] = {{{}, EV_KEY, static_cast<__u16>(key), value},
                                      {{}, EV_SYN, SYN_REPORT, 0}};
        ASSERT_EQ(write(fd_.Get(), events, sizeof events), static_cast<ssize_t>(sizeof events));
    }
    // Checks the descriptor first, so calling it twice does nothing the second time; the
    // destructor calls it again after a test has unplugged.
    void Unplug() {
        if (fd_.IsValid()) {
            ioctl(fd_.Get(), UI_DEV_DESTROY);
            fd_.Reset();
        }
    }

private:
    UniqueFd fd_;
};

TEST(UinputDeviceTest, ReportsBecomeKeysOfTheVirtualDevice) {
    SKIP_WITHOUT_UINPUT();
    // A shared pointer, because the VHidev below takes the device that way.
    auto device = std::make_shared<UinputDevice>();
    ASSERT_TRUE(device->Open());
    const std::string node = EventNodeNamed(kVirtualDeviceName);
    ASSERT_FALSE(node.empty());
    // Opened non-blocking, so reads inside ReadEvents never block after a poll.
    UniqueFd reader(open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.IsValid()) << node;

    VHidev vhidev(device, nullptr);
    // The test expects keyboard usage 4 to arrive as KEY_A, consumer usage 238 as KEY_PLAYPAUSE
    // and mouse button 1 as BTN_RIGHT.
    vhidev.InjectKey(InputPage::kKeyboard, 4, true);
    vhidev.InjectConsumer(238, true);
    vhidev.InjectKey(InputPage::kMouse, 1, true);
    const std::vector<input_event> events = ReadEvents(reader.Get(), 2000);
    EXPECT_TRUE(HasKey(events, KEY_A, 1));
    EXPECT_TRUE(HasKey(events, KEY_PLAYPAUSE, 1));
    EXPECT_TRUE(HasKey(events, BTN_RIGHT, 1));

    // The device goes with what it held.
    device->Close();
    EXPECT_TRUE(HasKey(ReadEvents(reader.Get(), 2000), KEY_A, 0));
}

TEST(EvdevKeyboardSourceTest, TheKeyboardIsGrabbedReadHandedBackAndMissedWhenUnplugged) {
    SKIP_WITHOUT_UINPUT();
    FakeKeyboard keyboard("brimlow test keyboard");
    ASSERT_TRUE(keyboard.Made());
    const std::string node = EventNodeNamed("brimlow test keyboard");
    ASSERT_FALSE(node.empty());
    // A second reader opens the node before the grab, to show that the grab keeps events away from
    // it.
    UniqueFd other(open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!other.IsValid()) {
        GTEST_SKIP() << "the user may not read " << node;
    }

    // The catalogue holds only kKeyboard, so the fake keyboard's node must be the only one
    // present.
    EvdevKeyboardSource source({kKeyboard});
    EXPECT_EQ(source.PresentNodes(), std::vector<std::string>{node});
    EXPECT_TRUE(source.CanOpen());
    ASSERT_TRUE(source.Grab());
    ASSERT_EQ(source.GrabbedCount(), 1);

    keyboard.Type(KEY_B, 1);
    SourceBatch batch;
    source.Wait(batch, -1);
    ASSERT_FALSE(batch.events.empty());
    EXPECT_EQ(batch.events[0].event, (InputEvent{EV_KEY, KEY_B, 1}));
    // While the source holds the grab, the other reader gets nothing within 100 ms.
    EXPECT_TRUE(ReadEvents(other.Get(), 100).empty());  // nobody else hears it

    // B is released before the handback, so no key stays down on the device.
    keyboard.Type(KEY_B, 0);
    source.Release();
    EXPECT_EQ(source.GrabbedCount(), 0);
    keyboard.Type(KEY_C, 1);
    EXPECT_TRUE(HasKey(ReadEvents(other.Get(), 2000), KEY_C, 1));
    keyboard.Type(KEY_C, 0);

    ASSERT_TRUE(source.Grab());
    keyboard.Unplug();
    batch.Clear();
    // Waits up to ten times, because a wait may also end with events but no removal yet.
    for (int i = 0; i < 10 && batch.removedNodes.empty(); ++i) {
        source.Wait(batch, -1);
    }
    // Unplugging a grabbed keyboard is reported as one removed node and leaves nothing grabbed.
    EXPECT_EQ(batch.removedNodes.size(), 1u);
    EXPECT_EQ(source.GrabbedCount(), 0);
}

// With no catalogued keyboard plugged in there is nothing to grab; the wait still ends when
// it is woken (or a keyboard comes).
TEST(EvdevKeyboardSourceTest, WithoutTheKeyboardItWaitsUntilWoken) {
    // These ids belong to no keyboard the test makes, so no node is expected to be present.
    EvdevKeyboardSource source({{0xFFFE, 0xFFFE}});
    EXPECT_TRUE(source.PresentNodes().empty());
    EXPECT_TRUE(source.CanOpen());
    if (!source.Grab()) {
        GTEST_SKIP() << "udev cannot list the input devices here";
    }
    EXPECT_EQ(source.GrabbedCount(), 0);
    // Wake may run before or after Wait begins; the test expects Wait to return either way, with
    // no events.
    std::thread waker([&] { source.Wake(); });
    SourceBatch batch;
    source.Wait(batch, -1);
    waker.join();
    EXPECT_TRUE(batch.events.empty());
    source.Release();
}

}  // namespace
