// Stand-ins for the sound capture, the screen and the keyboard picture in the engine tests.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "lighting/colour_streamer.h"
#include "os/audio_capture.h"
#include "os/screen_capture.h"

// A capture that only remembers whether it is open and who listens.
class FakeAudioCapture : public AudioCapture {
public:
    bool Open(AudioConsumer& consumer) override {
        consumer_ = &consumer;
        ++opens;
        return true;
    }
    void Close() override {
        consumer_ = nullptr;
        ++closes;
    }
    bool IsOpen() const override { return consumer_ != nullptr; }
    AudioConsumer* Consumer() const { return consumer_; }

    int opens = 0;
    int closes = 0;

private:
    AudioConsumer* consumer_ = nullptr;
};

// A screen of one picture, 0x00RRGGBB pixels; counts its connections.
class FakeScreenCapture : public ScreenCapture {
public:
    FakeScreenCapture(int width, int height, std::uint32_t fill)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

    bool Open() override {
        std::lock_guard guard(lock_);
        ++opens_;
        open_ = true;
        return true;
    }
    bool Capture(ScreenImage& image) override {
        std::lock_guard guard(lock_);
        if (!open_) {
            return false;
        }
        image = {pixels_.data(), width_, height_, width_};
        return true;
    }
    void Close() override {
        std::lock_guard guard(lock_);
        open_ = false;
    }
    bool IsOpen() const {
        std::lock_guard guard(lock_);
        return open_;
    }
    int Opens() const {
        std::lock_guard guard(lock_);
        return opens_;
    }
    // Only while no sample is being taken.
    std::vector<std::uint32_t>& Pixels() { return pixels_; }

private:
    mutable std::mutex lock_;
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    bool open_ = false;
    int opens_ = 0;
};

// The keyboard picture: every key with its colour.
class FakePicture : public StreamingPicture {
public:
    explicit FakePicture(std::vector<int> keys) {
        for (const int key : keys) {
            colours[key] = 0;
        }
    }
    void SetKeyColor(int keyCode, COLORREF colour) override { colours[keyCode] = colour; }
    void Repaint() override { ++repaints; }
    std::vector<KeyLight> KeyColours() const override {
        std::vector<KeyLight> lights;
        for (const auto& [key, colour] : colours) {
            lights.push_back({key, colour});
        }
        return lights;
    }

    std::map<int, COLORREF> colours;
    int repaints = 0;
};
