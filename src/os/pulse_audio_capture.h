// Loopback capture through a PulseAudio server (PipeWire's PulseAudio service too): the
// monitor source of the default sink, as 32-bit float samples at the sink's rate and channels,
// in packets of 10 ms.
// When the default sink changes, the capture moves to the new sink's monitor. The stream never
// follows the server to another source, so it can never end up recording a microphone.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "os/audio_capture.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_sink_info;

class PulseAudioCapture : public AudioCapture {
public:
    PulseAudioCapture() = default;
    ~PulseAudioCapture() override;
    PulseAudioCapture(const PulseAudioCapture&) = delete;
    PulseAudioCapture& operator=(const PulseAudioCapture&) = delete;

    // Connects without starting a server of its own; the consumer hears of the stream once
    // the server has answered. Consumer calls come on the client's own thread.
    bool Open(AudioConsumer& consumer) override;
    void Close() override;
    bool IsOpen() const override;

    // The monitor source being captured now; empty when none.
    std::string CurrentSource() const;

private:
    // The client library's callbacks, on its thread with its lock held.
    struct Callbacks;
    friend struct Callbacks;

    void AskForDefaultSink();
    void ConnectStream(const pa_sink_info& sink);
    // Disconnects and releases the stream, telling the consumer when it had started.
    void ReleaseStream();
    void Deliver(pa_stream* stream);
    void SetCurrentSource(const std::string& source);

    AudioConsumer* consumer_ = nullptr;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool streamStarted_ = false;
    // The sink whose monitor is wanted: the default sink as the server last told it.
    std::string wantedSink_;
    std::string streamSink_;
    AudioStreamInfo streamInfo_;
    // Samples not yet handed over: less than one packet after each delivery.
    std::vector<float> pending_;

    mutable std::mutex sourceLock_;
    std::string currentSource_;
};
