/*
 * Reads frames from a PipeWire node on a thread loop and turns the newest one into a small RGB
 * picture on demand. Connect builds the loop, context, core and stream, offers the accepted 32-bit
 * formats and blocks until a first frame arrives. From then on the callbacks run on the loop
 * thread: they record the format, keep one newest buffer, count frames and signal waiters. The
 * reader's side touches newest_ and stream_ only with the loop lock held.
 */
#include "os/pipewire_video_stream.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// Where red, green and blue sit in a pixel's four bytes, for the formats asked for.
struct ByteOrder {
    // These are byte indices 0 to 3 within a pixel. BGRx gives red 2, green 1, blue 0, and xRGB
    // gives red 1, green 2, blue 3, skipping the padding or alpha byte.
    int red = 0;
    int green = 0;
    int blue = 0;
};

bool OrderOf(std::uint32_t format, ByteOrder& order) {
    switch (format) {
        case SPA_VIDEO_FORMAT_BGRx:
        case SPA_VIDEO_FORMAT_BGRA:
            order = {2, 1, 0};
            return true;
        case SPA_VIDEO_FORMAT_RGBx:
        case SPA_VIDEO_FORMAT_RGBA:
            order = {0, 1, 2};
            return true;
        case SPA_VIDEO_FORMAT_xRGB:
        case SPA_VIDEO_FORMAT_ARGB:
            order = {1, 2, 3};
            return true;
        case SPA_VIDEO_FORMAT_xBGR:
        case SPA_VIDEO_FORMAT_ABGR:
            order = {3, 2, 1};
            return true;
        default:
            return false;
    }
}

// At most this many samples each way are averaged for one pixel of the picture.
constexpr int kSamplesPerSide = 4;

void InitPipeWire() {
    // pw_init runs once per process, however many streams connect and from whichever thread
    // connects first.
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

}  // namespace

struct PipeWireVideoStream::Listener {
    // The pointer keeps the spa_hook at one address while it is linked into the stream's
    // listeners, and it keeps PipeWire types out of the header.
    spa_hook hook{};
};

struct PipeWireVideoStream::Callbacks {
    static void StateChanged(void* data, pw_stream_state, pw_stream_state state, const char*) {
        auto& self = *static_cast<PipeWireVideoStream*>(data);
        // streaming_ follows only the current state. broken_ stays set after an error or
        // disconnect until the next Connect clears it. The signal wakes WaitForFrame and the pause
        // wait in SetActive so they recheck both.
        self.streaming_ = state == PW_STREAM_STATE_STREAMING;
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) {
            self.broken_ = true;
        }
        pw_thread_loop_signal(self.loop_, false);
    }

    static void ParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
        // Only a fixed format is acted on; a null param clears the format, and other ids are
        // ignored.
        if (id != SPA_PARAM_Format || param == nullptr) {
            return;
        }
        auto& self = *static_cast<PipeWireVideoStream*>(data);
        std::uint32_t mediaType = 0;
        std::uint32_t mediaSubtype = 0;
        spa_video_info_raw info{};
        if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 ||
            mediaType != SPA_MEDIA_TYPE_video || mediaSubtype != SPA_MEDIA_SUBTYPE_raw ||
            spa_format_video_raw_parse(param, &info) < 0) {
            return;
        }
        self.OnFormat(info.format, static_cast<int>(info.size.width),
                      static_cast<int>(info.size.height));
        // Frames in memory the program can read: plain or shared memory, never GPU buffers.
        std::uint8_t storage[256];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        // Asks for 4 buffers by default, within 2 to 8, with one data block each.
        const auto* buffers = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
            SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
            SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
        pw_stream_update_params(self.stream_, &buffers, 1);
    }

    static void Process(void* data) { static_cast<PipeWireVideoStream*>(data)->OnFrame(); }
};

PipeWireVideoStream::PipeWireVideoStream() = default;

PipeWireVideoStream::~PipeWireVideoStream() {
    Disconnect();
}

bool PipeWireVideoStream::Connect(int remoteFd, std::uint32_t node,
                                  std::chrono::milliseconds limit) {
    // A second Connect tears down the first. The counters and picture are then reset so nothing
    // from the old node carries over.
    Disconnect();
    InitPipeWire();
    broken_ = false;
    streaming_ = false;
    frames_ = 0;
    format_ = 0;
    picture_.clear();
    loop_ = pw_thread_loop_new("brimlow-screen", nullptr);
    if (loop_ == nullptr) {
        // Until the core is created this function still owns remoteFd, so each early exit closes
        // it.
        if (remoteFd >= 0) {
            ::close(remoteFd);
        }
        return false;
    }
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    if (context_ == nullptr || pw_thread_loop_start(loop_) < 0) {
        if (remoteFd >= 0) {
            ::close(remoteFd);
        }
        Disconnect();
        return false;
    }

    static constexpr pw_stream_events kEvents = [] {
        pw_stream_events events{};
        events.version = PW_VERSION_STREAM_EVENTS;
        events.state_changed = Callbacks::StateChanged;
        events.param_changed = Callbacks::ParamChanged;
        events.process = Callbacks::Process;
        return events;
    }();

    pw_thread_loop_lock(loop_);
    // The core owns the descriptor from here on, also when the connection fails.
    core_ = remoteFd >= 0 ? pw_context_connect_fd(context_, remoteFd, nullptr, 0)
                          : pw_context_connect(context_, nullptr, 0);
    bool started = false;
    if (core_ != nullptr) {
        stream_ = pw_stream_new(core_, "Brimlow screen light",
                                pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                  "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    }
    if (stream_ != nullptr) {
        listener_ = std::make_unique<Listener>();
        pw_stream_add_listener(stream_, &listener_->hook, &kEvents, this);

        // The offer has BGRx as the enumeration's default followed by the 8 listed formats, all
        // known to OrderOf. Sizes run from 1 x 1 to 16384 x 16384, and maxFramerate is capped at
        // kMaxFramesPerSecond.
        std::uint8_t storage[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        const spa_rectangle defaultSize{1920, 1080};
        const spa_rectangle minSize{1, 1};
        const spa_rectangle maxSize{16384, 16384};
        const spa_fraction defaultRate{kMaxFramesPerSecond, 1};
        const spa_fraction minRate{0, 1};
        const spa_fraction maxRate{kMaxFramesPerSecond, 1};
        // Uncompressed 32-bit pixels with no modifier: the source hands them in memory.
        const auto* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
            SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
            SPA_POD_CHOICE_ENUM_Id(
                9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB,
                SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ABGR),
            SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &minSize, &maxSize),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&minRate, &minRate, &maxRate),
            SPA_FORMAT_VIDEO_maxFramerate,
            SPA_POD_CHOICE_RANGE_Fraction(&defaultRate, &minRate, &maxRate)));
        // MAP_BUFFERS makes data.data point at mapped pixels, which OnFrame checks and Shrink
        // reads.
        const auto flags =
            static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS);
        started = pw_stream_connect(stream_, PW_DIRECTION_INPUT, node, flags, &format, 1) == 0;
    }
    pw_thread_loop_unlock(loop_);
    // WaitForFrame takes the loop lock itself. With after 0 any first frame counts; when none
    // comes within limit, the half-built connection is torn down.
    if (!started || !WaitForFrame(0, limit)) {
        Disconnect();
        return false;
    }
    return true;
}

void PipeWireVideoStream::Disconnect() {
    if (loop_ == nullptr) {
        return;
    }
    pw_thread_loop_lock(loop_);
    if (stream_ != nullptr) {
        if (newest_ != nullptr) {
            pw_stream_queue_buffer(stream_, std::exchange(newest_, nullptr));
        }
        pw_stream_destroy(std::exchange(stream_, nullptr));
    }
    if (core_ != nullptr) {
        pw_core_disconnect(std::exchange(core_, nullptr));
    }
    pw_thread_loop_unlock(loop_);
    // The loop is unlocked before it is stopped, and the context and loop are destroyed only after
    // that, so no callback runs on freed objects. listener_ goes after the stream that referenced
    // it.
    pw_thread_loop_stop(loop_);
    if (context_ != nullptr) {
        pw_context_destroy(std::exchange(context_, nullptr));
    }
    pw_thread_loop_destroy(std::exchange(loop_, nullptr));
    listener_.reset();
    newest_ = nullptr;
}

void PipeWireVideoStream::SetActive(bool active, std::chrono::milliseconds limit) {
    if (loop_ == nullptr) {
        return;
    }
    pw_thread_loop_lock(loop_);
    // Read under the lock before resuming, so that the wait below counts only a frame that arrives
    // after this call.
    const std::uint64_t before = frames_.load();
    if (stream_ != nullptr) {
        // Pausing also returns the held buffer, so a paused stream keeps none of the source's
        // buffers.
        if (!active && newest_ != nullptr) {
            pw_stream_queue_buffer(stream_, std::exchange(newest_, nullptr));
        }
        pw_stream_set_active(stream_, active);
        if (!active) {
            // Paused once the stream says so: a frame already on its way may still come
            // until then, none after.
            timespec deadline{};
            pw_thread_loop_get_time(
                loop_, &deadline,
                std::chrono::duration_cast<std::chrono::nanoseconds>(kPauseLimit).count());
            while (streaming_ && !broken_.load()) {
                if (pw_thread_loop_timed_wait_full(loop_, &deadline) != 0) {
                    break;
                }
            }
        }
    }
    pw_thread_loop_unlock(loop_);
    if (active && limit.count() > 0) {
        WaitForFrame(before, limit);
    }
}

bool PipeWireVideoStream::WaitForFrame(std::uint64_t after, std::chrono::milliseconds limit) {
    pw_thread_loop_lock(loop_);
    timespec deadline{};
    pw_thread_loop_get_time(loop_, &deadline,
                            std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count());
    // The deadline is absolute, so repeated wakeups by OnFrame or StateChanged do not extend it; a
    // nonzero result means it passed.
    while (frames_.load() <= after && !broken_.load()) {
        if (pw_thread_loop_timed_wait_full(loop_, &deadline) != 0) {
            break;
        }
    }
    const bool arrived = frames_.load() > after && !broken_.load();
    pw_thread_loop_unlock(loop_);
    return arrived;
}

void PipeWireVideoStream::OnFormat(std::uint32_t format, int width, int height) {
    format_ = format;
    width_ = width;
    height_ = height;
}

void PipeWireVideoStream::OnFrame() {
    // Keep only the newest frame; older ones go back to the source at once.
    bool fresh = false;
    // Drains every queued buffer in one callback. If three valid buffers wait, the first two go
    // straight back, only the third is held, and frames_ grows by one.
    while (pw_buffer* buffer = pw_stream_dequeue_buffer(stream_)) {
        const spa_data& data = buffer->buffer->datas[0];
        // Empty, unmapped or corrupted buffers are returned unread and never replace the held one.
        if (buffer->buffer->n_datas == 0 || data.data == nullptr || data.chunk == nullptr ||
            data.chunk->size == 0 || (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) != 0) {
            pw_stream_queue_buffer(stream_, buffer);
            continue;
        }
        if (newest_ != nullptr) {
            pw_stream_queue_buffer(stream_, newest_);
        }
        newest_ = buffer;
        fresh = true;
    }
    if (fresh) {
        ++frames_;
        pw_thread_loop_signal(loop_, false);
    }
}

void PipeWireVideoStream::Shrink(const pw_buffer& frame) {
    ByteOrder order;
    if (!OrderOf(format_, order) || width_ <= 0 || height_ <= 0) {
        return;
    }
    const spa_data& data = frame.buffer->datas[0];
    // The offset is clamped to the buffer, and a stride of 0 is taken as width_ * 4. The check
    // below requires the last row's width_ * 4 bytes to end within maxsize.
    const std::size_t offset = std::min<std::size_t>(data.chunk->offset, data.maxsize);
    const std::size_t stride =
        data.chunk->stride > 0 ? static_cast<std::size_t>(data.chunk->stride) : width_ * 4u;
    if (stride < width_ * 4u || offset + stride * (height_ - 1) + width_ * 4u > data.maxsize) {
        return;
    }
    const auto* pixels = static_cast<const std::uint8_t*>(data.data) + offset;
    const int width = std::min(width_, kPictureWidth);
    const int height = std::min(height_, kPictureHeight);
    // A frame smaller than 256 x 144 keeps its own size, with one sample per pixel.
    picture_.assign(static_cast<std::size_t>(width) * height, 0);
    pictureWidth_ = width;
    pictureHeight_ = height;
    // Each pixel of the picture averages up to 4 x 4 samples spread over its part of the frame.
    for (int y = 0; y < height; ++y) {
        // For a 1920 x 1080 frame, picture row 0 covers source rows 0 to 6 (rows = 7) and samples
        // offsets 0, 1, 3 and 5. Column 1 starts at 7, spans 8 columns and samples 0, 2, 4 and 6.
        const int top = y * height_ / height;
        const int rows = std::max(1, (y + 1) * height_ / height - top);
        const int rowSamples = std::min(rows, kSamplesPerSide);
        for (int x = 0; x < width; ++x) {
            const int left = x * width_ / width;
            const int columns = std::max(1, (x + 1) * width_ / width - left);
            const int columnSamples = std::min(columns, kSamplesPerSide);
            unsigned red = 0;
            unsigned green = 0;
            unsigned blue = 0;
            for (int sy = 0; sy < rowSamples; ++sy) {
                const std::uint8_t* row =
                    pixels + static_cast<std::size_t>(top + sy * rows / rowSamples) * stride;
                for (int sx = 0; sx < columnSamples; ++sx) {
                    const std::uint8_t* pixel = row + (left + sx * columns / columnSamples) * 4;
                    red += pixel[order.red];
                    green += pixel[order.green];
                    blue += pixel[order.blue];
                }
            }
            // Each channel average is rounded by adding half the count before dividing, then
            // packed as 0xRRGGBB. With 16 samples whose red sums to 2000, red is (2000 + 8) / 16 =
            // 125.
            const unsigned count = static_cast<unsigned>(rowSamples * columnSamples);
            const unsigned half = count / 2;
            picture_[static_cast<std::size_t>(y) * width + x] = ((red + half) / count) << 16 |
                                                                ((green + half) / count) << 8 |
                                                                ((blue + half) / count);
        }
    }
}

bool PipeWireVideoStream::TakePicture(ScreenImage& image) {
    if (loop_ == nullptr) {
        return false;
    }
    pw_thread_loop_lock(loop_);
    // The held buffer is shrunk and returned while the lock keeps the loop thread from swapping
    // it. Without a new frame, the previous picture is reused.
    if (newest_ != nullptr) {
        Shrink(*newest_);
        pw_stream_queue_buffer(stream_, std::exchange(newest_, nullptr));
    }
    const bool healthy = !broken_.load();
    pw_thread_loop_unlock(loop_);
    if (!healthy || picture_.empty()) {
        return false;
    }
    // The image points into picture_, with its stride in pixels. It holds until a later
    // TakePicture shrinks a new frame or Connect clears the picture.
    image.pixels = picture_.data();
    image.width = pictureWidth_;
    image.height = pictureHeight_;
    image.stride = pictureWidth_;
    return true;
}
