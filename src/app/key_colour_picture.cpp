/*
 * Keeps a map from key code to colour under one mutex; each key model rebuilds the map, and the
 * streamer writes it one key at a time.
 */
#include "app/key_colour_picture.h"

void KeyColourPicture::SetModel(const std::shared_ptr<const KeyModel>& model) {
    std::map<int, COLORREF> colours;
    if (model != nullptr) {
        const std::lock_guard guard(lock_);
        for (const KeyItem& key : model->keys) {
            const auto kept = colours_.find(key.code);
            // A key that the previous model also had keeps its colour; a new key starts at 0.
            colours[key.code] = kept != colours_.end() ? kept->second : 0;
        }
    }
    const std::lock_guard guard(lock_);
    colours_ = std::move(colours);
}

void KeyColourPicture::SetKeyColor(int keyCode, COLORREF colour) {
    const std::lock_guard guard(lock_);
    const auto key = colours_.find(keyCode);
    // A code that is not in the current model is ignored, not added.
    if (key != colours_.end()) {
        key->second = colour;
    }
}

std::vector<KeyLight> KeyColourPicture::KeyColours() const {
    const std::lock_guard guard(lock_);
    std::vector<KeyLight> lights;
    lights.reserve(colours_.size());
    for (const auto& [code, colour] : colours_) {
        lights.push_back({code, colour});
    }
    return lights;
}
