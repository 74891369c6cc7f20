/*
 * Captures the default sink's monitor on a PulseAudio threaded main loop. Open starts the loop and
 * connects the context, and once the context is ready it subscribes to server events and asks for
 * server info. The server info names the default sink, the sink info gives its monitor source and
 * format, and ConnectStream records from that monitor. Server change events repeat this chain, so
 * the stream follows the default sink. Every callback runs on the loop thread with its lock held,
 * and Close takes that lock while it tears everything down.
 */
#include "os/pulse_audio_capture.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr char kApplicationName[] = "Brimlow";
constexpr char kStreamName[] = "Keyboard lighting";
// Packets of 10 ms: a steady flow for the level meter and the spectrum.
constexpr pa_usec_t kPacketDuration = 10 * PA_USEC_PER_MSEC;

// Frames per 10 ms packet, never below one: 48000 Hz gives 480 frames, 44100 Hz gives 441, and a
// rate under 100 gives 1.
int PacketFrames(int rate) {
    return std::max(1, rate / 100);
}

}  // namespace

struct PulseAudioCapture::Callbacks {
    static void ContextState(pa_context* context, void* data) {
        auto* self = static_cast<PulseAudioCapture*>(data);
        switch (pa_context_get_state(context)) {
            case PA_CONTEXT_READY:
                // The subscription's result is not waited for; a change of the default sink then
                // arrives through ServerEvent.
                pa_context_set_subscribe_callback(context, &Callbacks::ServerEvent, self);
                if (pa_operation* op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER,
                                                            nullptr, nullptr)) {
                    pa_operation_unref(op);
                }
                self->AskForDefaultSink();
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                // The server is gone: silence from now on, until the capture is opened again.
                self->ReleaseStream();
                break;
            default:
                break;
        }
    }

    static void ServerEvent(pa_context*, pa_subscription_event_type_t event, uint32_t, void* data) {
        const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        // Only server-level changes are acted on, such as a new default sink; sink and source
        // events are ignored.
        if (facility == PA_SUBSCRIPTION_EVENT_SERVER && type == PA_SUBSCRIPTION_EVENT_CHANGE) {
            static_cast<PulseAudioCapture*>(data)->AskForDefaultSink();
        }
    }

    static void ServerInfo(pa_context* context, const pa_server_info* info, void* data) {
        auto* self = static_cast<PulseAudioCapture*>(data);
        const std::string sink =
            info != nullptr && info->default_sink_name != nullptr ? info->default_sink_name : "";
        // Repeated server events for the same sink do nothing while a stream exists; with no
        // stream, the same sink is tried again.
        if (sink == self->wantedSink_ && (self->stream_ != nullptr || sink.empty())) {
            return;
        }
        // wantedSink_ is set before the question, so that SinkInfo can drop answers about a sink
        // that is no longer the default.
        self->wantedSink_ = sink;
        if (sink.empty()) {
            // No output device: nothing to capture until one appears.
            self->ReleaseStream();
            return;
        }
        if (pa_operation* op = pa_context_get_sink_info_by_name(context, sink.c_str(),
                                                                &Callbacks::SinkInfo, self)) {
            pa_operation_unref(op);
        }
    }

    static void SinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data) {
        auto* self = static_cast<PulseAudioCapture*>(data);
        // Only the answer for the sink that is the default now counts; an older question's
        // answer may come after a newer change.
        if (eol != 0 || info == nullptr || info->name == nullptr ||
            self->wantedSink_ != info->name) {
            return;
        }
        // The stream already records this sink's monitor, so it is left running.
        if (self->stream_ != nullptr && self->streamSink_ == info->name) {
            return;
        }
        self->ConnectStream(*info);
    }

    static void StreamState(pa_stream* stream, void* data) {
        auto* self = static_cast<PulseAudioCapture*>(data);
        // Callbacks from a stream that has since been replaced are ignored.
        if (stream != self->stream_) {
            return;
        }
        switch (pa_stream_get_state(stream)) {
            case PA_STREAM_READY:
                self->streamStarted_ = true;
                // streamInfo_ was filled by ConnectStream before the connect, so it describes this
                // stream.
                self->SetCurrentSource(self->streamInfo_.source);
                self->consumer_->OnStreamStarted(self->streamInfo_);
                break;
            case PA_STREAM_FAILED:
            case PA_STREAM_TERMINATED:
                // The device went away; a new default device brings a new stream.
                self->ReleaseStream();
                // Clearing the wanted sink drops any sink answer still on its way; the next server
                // change event asks again.
                self->wantedSink_.clear();
                break;
            default:
                break;
        }
    }

    static void StreamRead(pa_stream* stream, size_t, void* data) {
        static_cast<PulseAudioCapture*>(data)->Deliver(stream);
    }
};

PulseAudioCapture::~PulseAudioCapture() {
    Close();
}

bool PulseAudioCapture::Open(AudioConsumer& consumer) {
    // A second Open on an open capture fails and leaves the first one running.
    if (loop_ != nullptr) {
        return false;
    }
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        return false;
    }
    consumer_ = &consumer;
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, kApplicationName);
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), kApplicationName,
                                            properties);
    pa_proplist_free(properties);
    if (context_ == nullptr) {
        Close();
        return false;
    }
    // The state callback is set before connecting, so that no state change goes unseen.
    pa_context_set_state_callback(context_, &Callbacks::ContextState, this);
    // The keyboard program never starts a sound server of its own.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        Close();
        return false;
    }
    // From here on, callbacks run on the loop's own thread.
    if (pa_threaded_mainloop_start(loop_) < 0) {
        Close();
        return false;
    }
    return true;
}

void PulseAudioCapture::Close() {
    if (loop_ == nullptr) {
        return;
    }
    // The lock keeps the loop thread's callbacks out while the stream and context are torn down;
    // ReleaseStream may call the consumer's OnStreamEnded on this thread.
    pa_threaded_mainloop_lock(loop_);
    ReleaseStream();
    if (context_ != nullptr) {
        // The callbacks are removed before disconnecting, so that ContextState does not see
        // TERMINATED on an object that is half closed.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    // The loop must be unlocked before it is stopped, since stopping waits for the loop thread.
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    consumer_ = nullptr;
    wantedSink_.clear();
}

bool PulseAudioCapture::IsOpen() const {
    return loop_ != nullptr;
}

std::string PulseAudioCapture::CurrentSource() const {
    // The value is written on the loop thread and read from other threads, hence the mutex.
    std::lock_guard guard(sourceLock_);
    return currentSource_;
}

void PulseAudioCapture::SetCurrentSource(const std::string& source) {
    std::lock_guard guard(sourceLock_);
    currentSource_ = source;
}

void PulseAudioCapture::AskForDefaultSink() {
    // The answer comes later through ServerInfo; the operation handle itself is not kept.
    if (pa_operation* op = pa_context_get_server_info(context_, &Callbacks::ServerInfo, this)) {
        pa_operation_unref(op);
    }
}

void PulseAudioCapture::ConnectStream(const pa_sink_info& sink) {
    ReleaseStream();
    if (sink.monitor_source_name == nullptr || !pa_sample_spec_valid(&sink.sample_spec)) {
        return;
    }
    // The sink's own rate and channels; the server converts its samples to floats.
    pa_sample_spec spec = sink.sample_spec;
    spec.format = PA_SAMPLE_FLOAT32NE;
    // The sink's channel map is used only when it is valid and has the same channel count;
    // otherwise the map is left to the server.
    const pa_channel_map* map =
        pa_channel_map_valid(&sink.channel_map) != 0 && sink.channel_map.channels == spec.channels
            ? &sink.channel_map
            : nullptr;
    stream_ = pa_stream_new(context_, kStreamName, &spec, map);
    if (stream_ == nullptr) {
        return;
    }
    // These are set before connecting, because StreamState reports streamInfo_ once the stream is
    // ready.
    streamSink_ = sink.name;
    streamInfo_ = {sink.monitor_source_name, static_cast<int>(spec.rate), spec.channels};
    pa_stream_set_state_callback(stream_, &Callbacks::StreamState, this);
    pa_stream_set_read_callback(stream_, &Callbacks::StreamRead, this);
    pa_buffer_attr attributes;
    // Every field set to all ones means the server default; only fragsize is chosen.
    std::memset(&attributes, 0xFF, sizeof attributes);
    // fragsize is 10 ms of samples: 480 stereo frames of 4-byte floats at 48 kHz make 3840 bytes.
    attributes.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kPacketDuration, &spec));
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(stream_, sink.monitor_source_name, &attributes, flags) < 0) {
        ReleaseStream();
    }
}

void PulseAudioCapture::ReleaseStream() {
    if (stream_ == nullptr) {
        return;
    }
    pa_stream* stream = stream_;
    // stream_ is cleared first, so that any callback for this stream that is still queued no
    // longer counts as current.
    stream_ = nullptr;
    streamSink_.clear();
    // Leftover samples of the old stream would not fit the next stream's channel count or packets.
    pending_.clear();
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    // Only a stream that is connecting or connected is disconnected; a failed or terminated stream
    // is only unreferenced.
    if (pa_stream_get_state(stream) == PA_STREAM_READY ||
        pa_stream_get_state(stream) == PA_STREAM_CREATING) {
        pa_stream_disconnect(stream);
    }
    pa_stream_unref(stream);
    SetCurrentSource("");
    // The consumer hears of the end only when it heard of the start, so each OnStreamStarted is
    // followed by exactly one OnStreamEnded.
    if (streamStarted_) {
        streamStarted_ = false;
        consumer_->OnStreamEnded();
    }
}

void PulseAudioCapture::Deliver(pa_stream* stream) {
    if (stream != stream_) {
        return;
    }
    const size_t channels = static_cast<size_t>(streamInfo_.channels);
    const size_t packetValues = channels * static_cast<size_t>(PacketFrames(streamInfo_.rate));
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        // A failed peek, or an empty one, leaves the rest for the next read callback.
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) {
            return;
        }
        // A hole in the stream (no data) is skipped.
        if (data != nullptr) {
            const size_t values = bytes / sizeof(float);
            const size_t held = pending_.size();
            pending_.resize(held + values);
            std::memcpy(pending_.data() + held, data, values * sizeof(float));
        }
        // The chunk is dropped even when it is a hole, which is what lets the loop move on.
        pa_stream_drop(stream);
    }
    // The server hands over chunks of any size, down to a single frame; the consumer gets
    // packets of 10 ms, as a sound card's period gives them.
    size_t start = 0;
    // Example: stereo at 48 kHz gives 960 values per packet; with 2500 values pending, two packets
    // go out and 580 values stay for the next call.
    while (pending_.size() - start >= packetValues) {
        consumer_->OnPacket(std::span<const float>(pending_.data() + start, packetValues),
                            static_cast<int>(packetValues / channels), static_cast<int>(channels));
        start += packetValues;
    }
    // The consumed prefix is erased once, after all packets have been handed over.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
}
