// Screen pictures on a Wayland session, where the X server sees only X11 windows: the desktop
// shares a monitor through the ScreenCast portal once the user allows it, and the pictures
// come over PipeWire. The user's grant is kept: a restore token in the settings lets later
// starts go without asking, and a pause only stops the pictures.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "os/pipewire_video_stream.h"
#include "os/screen_capture.h"
#include "os/screen_cast_portal.h"
#include "os/screen_cast_token_store.h"

class PortalScreenCapture final : public ScreenCapture {
public:
    // How long a new stream may take to deliver its first frame.
    static constexpr std::chrono::milliseconds kFirstFrameLimit{5000};
    static constexpr std::chrono::milliseconds kResumeLimit{1000};

    // `busAddress`: the bus to talk on; empty for the session bus.
    explicit PortalScreenCapture(ScreenCastTokenStore tokens, std::string busAddress = {});
    ~PortalScreenCapture() override { Close(); }
    PortalScreenCapture(const PortalScreenCapture&) = delete;
    PortalScreenCapture& operator=(const PortalScreenCapture&) = delete;

    // Resumes a paused stream, or asks the portal (with the stored token). After a refusal or
    // on a desktop without screen sharing it asks nothing until the next Pause.
    bool Open() override;
    bool Capture(ScreenImage& image) override;
    void Close() override;
    void Pause() override;
    void Interrupt() override;
    ScreenAccess Access() const override { return access_.load(); }

    // Frames that arrived on the current stream (tests).
    std::uint64_t FramesReceived() const { return stream_.FramesReceived(); }

private:
    ScreenCastTokenStore tokens_;
    ScreenCastPortal portal_;
    PipeWireVideoStream stream_;
    std::atomic<ScreenAccess> access_{ScreenAccess::kAllowed};
    bool refused_ = false;
    bool paused_ = false;
};
