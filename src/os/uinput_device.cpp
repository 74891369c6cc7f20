/*
 * Drives one uinput device that the virtual-report path and the pass-through path share under one
 * mutex. Open creates the kernel device once, declaring its event types, keys, axes and lights
 * before UI_DEV_SETUP and UI_DEV_CREATE. Write decodes a report into key events and Forward copies
 * ready-made events; both end in WriteEventsLocked. Forward opens the device on demand, while
 * Write fails until Open has run. Closing destroys the device and clears the decoder, so the next
 * device starts with nothing held.
 */
#include "os/uinput_device.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The keys the device offers: every key of the keyboard and media ranges the kernel knows,
// and the mouse buttons; not the joystick and game pad buttons, which would make desktops
// take it for a game controller.
bool OfferedKey(int code) {
    // BTN_MISC marks where button codes begin inside the key range, so the first term stops there;
    // the mouse buttons are added back by their own range, and the last two terms skip the
    // directional pad buttons.
    return (code >= KEY_ESC && code < BTN_MISC) || (code >= BTN_LEFT && code <= BTN_TASK) ||
           (code >= KEY_OK && code < BTN_DPAD_UP) ||
           (code > BTN_DPAD_RIGHT && code < BTN_TRIGGER_HAPPY);
}

constexpr int kRelativeAxes[] = {
    REL_X, REL_Y, REL_HWHEEL, REL_WHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES};
constexpr int kLights[] = {LED_NUML, LED_CAPSL, LED_SCROLLL, LED_COMPOSE, LED_KANA};

// Retries an ioctl that a signal interrupted; any other failure gives false.
bool Control(int fd, unsigned long request, unsigned long value) {
    int result = 0;
    do {
        result = ioctl(fd, request, value);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

// Every capability must be set before UI_DEV_SETUP and UI_DEV_CREATE; because `ok` gates each
// later call, the first failure stops the rest and no device is created.
bool SetUp(int fd) {
    bool ok = Control(fd, UI_SET_EVBIT, EV_KEY) && Control(fd, UI_SET_EVBIT, EV_REL) &&
              Control(fd, UI_SET_EVBIT, EV_MSC) && Control(fd, UI_SET_EVBIT, EV_LED) &&
              Control(fd, UI_SET_EVBIT, EV_SYN) && Control(fd, UI_SET_MSCBIT, MSC_SCAN);
    for (int code = 0; ok && code < KEY_CNT; ++code) {
        if (OfferedKey(code)) {
            ok = Control(fd, UI_SET_KEYBIT, static_cast<unsigned long>(code));
        }
    }
    // Relative axes make the desktops take it for a pointer too, so that its buttons count;
    // they also carry the wheels of a grabbed keyboard's pointer interface.
    for (int axis : kRelativeAxes) {
        ok = ok && Control(fd, UI_SET_RELBIT, static_cast<unsigned long>(axis));
    }
    for (int light : kLights) {
        ok = ok && Control(fd, UI_SET_LEDBIT, static_cast<unsigned long>(light));
    }
    if (!ok) {
        return false;
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    setup.id.vendor = kVirtualDeviceVendor;
    setup.id.product = kVirtualDeviceProduct;
    setup.id.version = 1;
    // `setup` is zeroed, so copying at most size minus one bytes leaves the name terminated even
    // when it is too long.
    std::strncpy(setup.name, kVirtualDeviceName, sizeof setup.name - 1);
    return ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
}

}  // namespace

// A function-local static, built once on the first call, so every caller gets the same instance;
// nothing is opened here.
std::shared_ptr<UinputDevice> UinputDevice::Shared() {
    static const std::shared_ptr<UinputDevice> device = std::make_shared<UinputDevice>();
    return device;
}

UinputDevice::UinputDevice(std::string path) : path_(std::move(path)) {}

UinputDevice::~UinputDevice() {
    std::lock_guard guard(lock_);
    CloseLocked();
}

bool UinputDevice::CanOpen(const std::string& path) {
    return access(path.c_str(), R_OK | W_OK) == 0;
}

bool UinputDevice::Open() {
    std::lock_guard guard(lock_);
    return OpenLocked();
}

// Opening twice does nothing. The descriptor is kept only once the device exists, so after a
// failed setup the temporary closes it and fd_ stays empty. The decoder is cleared because a new
// device holds no keys.
bool UinputDevice::OpenLocked() {
    if (fd_.IsValid()) {
        return true;
    }
    UniqueFd fd(open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsValid() || !SetUp(fd.Get())) {
        return false;
    }
    fd_ = std::move(fd);
    decoder_.Reset();
    return true;
}

void UinputDevice::Close() {
    std::lock_guard guard(lock_);
    CloseLocked();
}

// UI_DEV_DESTROY removes the device before the descriptor closes; the decoder is cleared even when
// no device was open.
void UinputDevice::CloseLocked() {
    if (fd_.IsValid()) {
        ioctl(fd_.Get(), UI_DEV_DESTROY);
        fd_.Reset();
    }
    decoder_.Reset();
}

bool UinputDevice::IsOpen() const {
    std::lock_guard guard(lock_);
    return fd_.IsValid();
}

bool UinputDevice::Write(VirtualReport report) {
    std::lock_guard guard(lock_);
    if (!fd_.IsValid()) {
        return false;
    }
    scratch_.clear();
    decoder_.Decode(report, scratch_);
    // A report that changes nothing decodes to no events and counts as success without a write.
    return scratch_.empty() || WriteEventsLocked(scratch_);
}

bool UinputDevice::Forward(std::span<const InputEvent> events) {
    std::lock_guard guard(lock_);
    // Unlike Write, forwarding opens the device itself when it is not open yet.
    return OpenLocked() && WriteEventsLocked(events);
}

bool UinputDevice::WriteEventsLocked(std::span<const InputEvent> events) {
    // The kernel stamps the time; a frame goes in one write.
    constexpr std::size_t kChunk = 64;
    input_event chunk[kChunk];
    // For example, 150 events go out as writes of 64, 64 and 22. A short or failed write returns
    // false at once, and the later chunks are never sent.
    for (std::size_t done = 0; done < events.size();) {
        const std::size_t count = std::min(kChunk, events.size() - done);
        for (std::size_t i = 0; i < count; ++i) {
            chunk[i] = input_event{};
            chunk[i].type = events[done + i].type;
            chunk[i].code = events[done + i].code;
            chunk[i].value = events[done + i].value;
        }
        const std::size_t bytes = count * sizeof(input_event);
        ssize_t written = 0;
        do {
            written = write(fd_.Get(), chunk, bytes);
        } while (written < 0 && errno == EINTR);
        if (written != static_cast<ssize_t>(bytes)) {
            return false;
        }
        done += count;
    }
    return true;
}

int UinputDevice::LightsFd() const {
    std::lock_guard guard(lock_);
    return fd_.Get();
}

// Drains every event waiting on the nonblocking descriptor and keeps only EV_LED ones. The loop
// ends when read returns 0 or fails with anything but EINTR, which includes an empty queue.
void UinputDevice::TakeLightChanges(std::vector<InputEvent>& events) {
    std::lock_guard guard(lock_);
    if (!fd_.IsValid()) {
        return;
    }
    input_event buffer[16];
    for (;;) {
        const ssize_t got = read(fd_.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(input_event); ++i) {
            if (buffer[i].type == EV_LED) {
                events.push_back({buffer[i].type, buffer[i].code, buffer[i].value});
            }
        }
    }
}
