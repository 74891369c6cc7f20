// A video source on the test's PipeWire server, as a desktop's screen sharing offers one: a
// Video/Source node of `width` x `height` BGRx pixels in shared memory, at 30 frames a second,
// showing a picture the test sets (a plain colour, or left and right halves).
#pragma once

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

// The constructor sets everything up under the loop's lock. After that, OnTimer triggers OnProcess
// on the loop's thread about every 33 ms, and OnProcess copies picture_ under lock_ while the test
// replaces picture_ through SetHalves.
class SyntheticVideoSource {
public:
    SyntheticVideoSource(int width, int height) : width_(width), height_(height) {
        pw_init(nullptr, nullptr);
        // Sizes picture_ and fills it with black before any frame can be sent.
        SetHalves(0x000000, 0x000000);
        loop_ = pw_thread_loop_new("test-source", nullptr);
        context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
        pw_thread_loop_start(loop_);
        // Holding the loop lock keeps the running loop thread out of the stream's callbacks until
        // setup is done.
        pw_thread_loop_lock(loop_);
        core_ = pw_context_connect(context_, nullptr, 0);
        // With no server to connect to, no stream is made, and WaitForNode gives 0 once its limit
        // passes.
        if (core_ != nullptr) {
            stream_ = pw_stream_new(core_, "test screen",
                                    pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source",
                                                      PW_KEY_NODE_NAME, "test-screen", nullptr));
            // Built once and shared by every instance. PipeWire gets this as the data for each
            // callback.
            static const pw_stream_events events = [] {
                pw_stream_events e{};
                e.version = PW_VERSION_STREAM_EVENTS;
                e.state_changed = OnState;
                e.param_changed = OnParam;
                e.process = OnProcess;
                return e;
            }();
            pw_stream_add_listener(stream_, &hook_, &events, this);
            std::uint8_t storage[1024];
            spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
            const spa_rectangle size{static_cast<std::uint32_t>(width_),
                                     static_cast<std::uint32_t>(height_)};
            // A framerate of 0/1 marks the rate as variable. The maximum rate ranges from 1 to 30,
            // with 30 preferred.
            const spa_fraction variable{0, 1};
            const spa_fraction most{30, 1};
            const spa_fraction least{1, 1};
            const auto* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
                SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
                SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
                SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&size),
                SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&variable),
                SPA_FORMAT_VIDEO_maxFramerate,
                SPA_POD_CHOICE_RANGE_Fraction(&most, &least, &most)));
            // As a driver, the stream makes a frame each time it is triggered, so OnTimer sets the
            // pace. MAP_BUFFERS maps the buffer memory so OnProcess can write through d.data.
            pw_stream_connect(
                stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS),
                &format, 1);
            timer_ = pw_loop_add_timer(pw_thread_loop_get_loop(loop_), OnTimer, this);
            // The first expiry comes after 1 ns, then one every 33,333,333 ns, which is about 1/30
            // s.
            timespec first{0, 1};
            timespec period{0, 33333333};
            pw_loop_update_timer(pw_thread_loop_get_loop(loop_), timer_, &first, &period, false);
        }
        pw_thread_loop_unlock(loop_);
    }

    ~SyntheticVideoSource() {
        // The timer and stream are destroyed under the lock so no callback runs during teardown.
        // The loop thread is stopped before the context and the loop are destroyed.
        pw_thread_loop_lock(loop_);
        if (timer_ != nullptr) {
            pw_loop_destroy_source(pw_thread_loop_get_loop(loop_), timer_);
        }
        if (stream_ != nullptr) {
            pw_stream_destroy(stream_);
        }
        if (core_ != nullptr) {
            pw_core_disconnect(core_);
        }
        pw_thread_loop_unlock(loop_);
        pw_thread_loop_stop(loop_);
        pw_context_destroy(context_);
        pw_thread_loop_destroy(loop_);
    }
    SyntheticVideoSource(const SyntheticVideoSource&) = delete;
    SyntheticVideoSource& operator=(const SyntheticVideoSource&) = delete;

    // The node's id once the server has it; 0 until then (or within `limit`).
    std::uint32_t WaitForNode(std::chrono::milliseconds limit) {
        pw_thread_loop_lock(loop_);
        timespec deadline{};
        // The deadline is the loop's clock plus limit. The timed wait releases the lock while it
        // waits and wakes on OnState's signal; a nonzero return means the time ran out.
        pw_thread_loop_get_time(
            loop_, &deadline, std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count());
        while (!ready_) {
            if (pw_thread_loop_timed_wait_full(loop_, &deadline) != 0) {
                break;
            }
        }
        // stream_ is only touched once ready_ is true, so an instance with no stream still returns
        // 0.
        const std::uint32_t node = ready_ ? pw_stream_get_node_id(stream_) : 0;
        pw_thread_loop_unlock(loop_);
        return node;
    }

    // The picture: `left` on the left half, `right` on the right half (0x00RRGGBB).
    void SetHalves(std::uint32_t left, std::uint32_t right) {
        // Rebuilds the whole picture. For a width of 5, x from 0 to 1 gets left and x from 2 to 4
        // gets right, so an odd width gives the right half one extra column.
        const std::lock_guard guard(lock_);
        picture_.resize(static_cast<std::size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                picture_[static_cast<std::size_t>(y) * width_ + x] = x < width_ / 2 ? left : right;
            }
        }
    }
    void SetColour(std::uint32_t colour) { SetHalves(colour, colour); }

    std::uint64_t FramesSent() const { return sent_.load(); }

private:
    // Either Paused or Streaming counts as having a node. ready_ is never reset, and it is read
    // only under the loop lock.
    static void OnState(void* data, pw_stream_state, pw_stream_state state, const char*) {
        auto& self = *static_cast<SyntheticVideoSource*>(data);
        if (state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING) {
            self.ready_ = true;
            pw_thread_loop_signal(self.loop_, false);
        }
    }

    // Acts only once a format is fixed. It asks for 2 to 8 buffers (4 preferred), each one block
    // of stride × height bytes in memfd or plain memory. For example, a width of 1280 gives a
    // stride of 5120.
    static void OnParam(void* data, std::uint32_t id, const spa_pod* param) {
        auto& self = *static_cast<SyntheticVideoSource*>(data);
        if (id != SPA_PARAM_Format || param == nullptr) {
            return;
        }
        std::uint8_t storage[256];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        const int stride = self.width_ * 4;
        const auto* buffers = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
            SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
            SPA_PARAM_BUFFERS_size, SPA_POD_Int(stride * self.height_), SPA_PARAM_BUFFERS_stride,
            SPA_POD_Int(stride), SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
        pw_stream_update_params(self.stream_, &buffers, 1);
    }

    static void OnTimer(void* data, std::uint64_t) {
        auto& self = *static_cast<SyntheticVideoSource*>(data);
        pw_stream_trigger_process(self.stream_);
    }

    static void OnProcess(void* data) {
        auto& self = *static_cast<SyntheticVideoSource*>(data);
        // With no free buffer, this tick sends no frame.
        pw_buffer* buffer = pw_stream_dequeue_buffer(self.stream_);
        if (buffer == nullptr) {
            return;
        }
        spa_data& d = buffer->buffer->datas[0];
        const std::size_t bytes = static_cast<std::size_t>(self.width_) * self.height_ * 4;
        // Unmapped or too-small buffers are queued back without a copy and are not counted. A 1280
        // × 800 frame needs 4,096,000 bytes. On a little-endian machine each 0x00RRGGBB pixel lies
        // in memory as B, G, R, 0, which is BGRx.
        if (d.data != nullptr && d.maxsize >= bytes) {
            const std::lock_guard guard(self.lock_);
            std::memcpy(d.data, self.picture_.data(), bytes);
            d.chunk->offset = 0;
            d.chunk->size = static_cast<std::uint32_t>(bytes);
            d.chunk->stride = self.width_ * 4;
            ++self.sent_;
        }
        pw_stream_queue_buffer(self.stream_, buffer);
    }

    const int width_;
    const int height_;
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    spa_hook hook_{};
    spa_source* timer_ = nullptr;
    bool ready_ = false;
    // Guards picture_ between SetHalves on the test's thread and OnProcess on the loop's thread.
    std::mutex lock_;
    std::vector<std::uint32_t> picture_;
    // Atomic, so FramesSent can read it without either lock.
    std::atomic<std::uint64_t> sent_{0};
};
