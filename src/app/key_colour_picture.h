// The streamed colours of the keys when no keyboard picture shows them: the keys of the key
// model in force, each with the colour the last streaming pass gave it. The light page hands
// the worker its keyboard picture instead while it has one.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "keys/key_model.h"
#include "lighting/colour_streamer.h"

class KeyColourPicture final : public StreamingPicture {
public:
    // The keys of `model`; colours of keys it no longer has are dropped.
    void SetModel(const std::shared_ptr<const KeyModel>& model);

    void SetKeyColor(int keyCode, COLORREF colour) override;
    void Repaint() override {}
    std::vector<KeyLight> KeyColours() const override;

private:
    mutable std::mutex lock_;
    std::map<int, COLORREF> colours_;
};
