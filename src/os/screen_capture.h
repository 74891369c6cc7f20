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

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Connects to the screen. False when there is none to capture.
    virtual bool Open() = 0;
    // Takes a picture of the whole screen; it stays valid until the next call or Close.
    // False when the picture could not be taken.
    virtual bool Capture(ScreenImage& image) = 0;
    virtual void Close() = 0;
};
