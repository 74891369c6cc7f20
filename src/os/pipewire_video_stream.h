// A video stream read from a PipeWire node, for the screen light: frames come in shared-memory
// buffers (no GPU memory is asked for) of 32-bit pixels, at most 30 a second. The client's
// thread only keeps the newest buffer; a picture is made of it when the reader asks, shrunk to
// at most 256 x 144 by averaging, so that a frame nobody reads costs nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "os/screen_capture.h"

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct pw_buffer;

class PipeWireVideoStream {
public:
    static constexpr int kPictureWidth = 256;
    static constexpr int kPictureHeight = 144;
    static constexpr int kMaxFramesPerSecond = 30;
    // How long a pause may take to reach the source.
    static constexpr std::chrono::milliseconds kPauseLimit{1000};

    PipeWireVideoStream();
    ~PipeWireVideoStream();
    PipeWireVideoStream(const PipeWireVideoStream&) = delete;
    PipeWireVideoStream& operator=(const PipeWireVideoStream&) = delete;

    // Connects through `remoteFd` (taken over; -1: the user's PipeWire server) to node `node`
    // and waits up to `limit` for the first frame. False, disconnected, when none came.
    bool Connect(int remoteFd, std::uint32_t node, std::chrono::milliseconds limit);
    void Disconnect();
    bool IsConnected() const { return loop_ != nullptr; }

    // Stops or resumes the frames; resuming waits up to `limit` for a fresh one.
    void SetActive(bool active, std::chrono::milliseconds limit = {});
    // False once the node went away or the stream broke.
    bool IsHealthy() const { return !broken_.load(); }

    // The newest frame as a picture; the previous picture when no frame came since. False
    // before the first frame or when the stream broke.
    bool TakePicture(ScreenImage& image);

    // Frames that arrived, read or not (tests check that a paused stream receives none).
    std::uint64_t FramesReceived() const { return frames_.load(); }

private:
    struct Callbacks;
    friend struct Callbacks;

    // On the client's thread with its lock held.
    void OnFormat(std::uint32_t format, int width, int height);
    void OnFrame();
    void Shrink(const pw_buffer& buffer);
    bool WaitForFrame(std::uint64_t after, std::chrono::milliseconds limit);

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    struct Listener;
    std::unique_ptr<Listener> listener_;

    std::uint32_t format_ = 0;
    int width_ = 0;
    int height_ = 0;
    pw_buffer* newest_ = nullptr;
    std::atomic<std::uint64_t> frames_{0};
    std::atomic<bool> broken_{false};
    bool streaming_ = false;  // on the client's thread, or with its lock held

    std::vector<std::uint32_t> picture_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};
