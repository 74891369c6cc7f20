// Pictures of the whole screen for the screen light, and the interface it takes them through.
#pragma once

#include <cstdint>

// 32-bit pixels 0x00RRGGBB in this machine's byte order, rows `stride` pixels apart. The
// picture may be the screen shrunk to a smaller size; it covers the whole screen either way.
struct ScreenImage {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Whether the desktop lets the program see the screen. Sources that need no permission are
// always kAllowed; a desktop that shares the screen only on the user's word says what became
// of the request.
enum class ScreenAccess {
    kAllowed,
    kNoSharing,  // the desktop offers no way to share the screen
    kDeclined,   // the user said no
};

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Connects to the screen (or resumes after Pause). False when there is none to capture.
    virtual bool Open() = 0;
    // Takes a picture of the whole screen; it stays valid until the next call or Close.
    // False when the picture could not be taken.
    virtual bool Capture(ScreenImage& image) = 0;
    virtual void Close() = 0;

    // The pictures are not wanted for a while: a capture that was granted by the user keeps
    // its grant and only stops its pictures, others close. Not during Open or Capture.
    virtual void Pause() { Close(); }
    // Makes an Open that waits on the desktop (or the user) return false soon; any thread.
    // The next Pause ends its effect.
    virtual void Interrupt() {}
    virtual ScreenAccess Access() const { return ScreenAccess::kAllowed; }
};
