// Loopback capture of the sound the computer plays: what a capture delivers and the interface
// the lighting engines open and close it through.
#pragma once

#include <span>
#include <string>

struct AudioStreamInfo {
    std::string source;  // the device captured (a sink's monitor)
    int rate = 0;
    int channels = 0;
};

// Receives the captured sound on the capture's own thread; each call should be short.
class AudioConsumer {
public:
    virtual ~AudioConsumer() = default;
    // A stream began, also when the capture moved to another output device.
    virtual void OnStreamStarted(const AudioStreamInfo& info) = 0;
    // One packet: `frames` frames of interleaved 32-bit float samples, `channels` per frame.
    virtual void OnPacket(std::span<const float> samples, int frames, int channels) = 0;
    // The stream ended: closed, its device gone, or the sound server gone.
    virtual void OnStreamEnded() = 0;
};

class AudioCapture {
public:
    virtual ~AudioCapture() = default;
    // Begins capturing the default output device into `consumer` and follows changes of the
    // default device. False when capture cannot even begin; a server that cannot be reached
    // later only means that no packet comes.
    virtual bool Open(AudioConsumer& consumer) = 0;
    // Ends the capture; no consumer call is made after it returns.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};
