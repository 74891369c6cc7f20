// Screen pictures from an X server: the root window with every window on it, in device
// pixels. Where the server has the Render extension it shrinks the screen to 256 x 144 itself,
// so only that little crosses to the program; otherwise the whole screen is read. Pictures come
// through shared memory where the server offers it.
//
// Uses its own XCB connection, made for the capture's thread: errors come back as results
// rather than through process-wide handlers, and a lost server only fails the capture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "os/screen_capture.h"

struct xcb_connection_t;

// What the capture uses where the server offers it; both are on by default.
struct X11CaptureOptions {
    bool shrinkOnServer = true;
    bool sharedMemory = true;
};

class X11ScreenCapture : public ScreenCapture {
public:
    static constexpr int kShrunkWidth = 256;
    static constexpr int kShrunkHeight = 144;

    // `display` names the X display; empty takes $DISPLAY.
    explicit X11ScreenCapture(std::string display = {}, X11CaptureOptions options = {});
    ~X11ScreenCapture() override;
    X11ScreenCapture(const X11ScreenCapture&) = delete;
    X11ScreenCapture& operator=(const X11ScreenCapture&) = delete;

    bool Open() override;
    bool Capture(ScreenImage& image) override;
    void Close() override;

    bool ShrinksOnServer() const { return shrinkOnServer_; }
    bool UsesSharedMemory() const { return shmAddress_ != nullptr; }

private:
    bool SetUpShrinking();
    bool CheckDirectRootVisual();
    bool EnsureSharedMemory(size_t bytes);
    void ReleaseSharedMemory();
    // Reads `width` x `height` pixels of `drawable` into the picture.
    bool ReadPixels(std::uint32_t drawable, int width, int height, ScreenImage& image);

    const std::string display_;
    const X11CaptureOptions options_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    bool swapBytes_ = false;

    bool shrinkOnServer_ = false;
    std::uint32_t pixmap_ = 0;
    std::uint32_t source_ = 0;
    std::uint32_t target_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;

    bool shmOffered_ = false;
    std::uint32_t segment_ = 0;
    void* shmAddress_ = nullptr;
    size_t shmSize_ = 0;

    std::vector<std::uint32_t> pixels_;
};
