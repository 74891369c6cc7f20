/*
 * Builds, from the database, the content a write sends to the keyboard, with record ids, profile
 * numbers and display texts cleared so that equal content compares equal across profiles.
 * KnownKeyboardState keeps the last whole write of each part under one mutex; the worker sets it
 * and QueueProfileWrites compares against it to skip unchanged parts.
 */
#include "app/known_keyboard_state.h"

KeyWriteContent ReadKeyWriteContent(DeviceDatabase& database, int profile, int fnLayer) {
    KeyWriteContent content;
    database.ListKeyAssignments(profile, fnLayer, content.keys);
    // Cleared fields make profiles with the same keys compare equal, e.g. a switch from profile 1
    // to 2 with identical maps queues no key write.
    for (KeyAssignment& key : content.keys) {
        key.key_id = 0;
        key.profile = 0;
        key.layout_desc.clear();
        key.macro_desc.clear();
        // Only macro-function keys add an entry, in key order.
        if (key.macro_type != kMacroFunctionType) {
            continue;
        }
        KeyWriteContent::MacroKey macro;
        // When the macro cannot be read, an empty entry is still pushed.
        if (database.GetMacro(key.macro_value, macro.macro)) {
            macro.macro.name.clear();
            database.ListMacroEvents(key.macro_value, macro.events);
            for (MacroEvent& event : macro.events) {
                event.record_id = 0;
            }
        }
        content.macros.push_back(std::move(macro));
    }
    return content;
}

std::optional<LightWriteContent> ReadLightWriteContent(DeviceDatabase& database, int profile,
                                                       int mode, int slotSelection) {
    LightWriteContent content;
    // Mode 0 gives none without a database lookup.
    if (mode == 0 || !database.GetLightMode(profile, mode, content.record)) {
        return std::nullopt;
    }
    content.mode = mode;
    content.record.light_id = 0;
    content.record.profile = 0;
    content.record.status = 0;
    content.slotSelection = slotSelection;
    return content;
}

std::vector<KeyColour> ReadKeyColourContent(DeviceDatabase& database) {
    std::vector<KeyColour> colours;
    database.ListKeyColours(kFirstKeyColourSlot, colours);
    for (KeyColour& colour : colours) {
        colour.keylight_id = 0;
    }
    return colours;
}

void KnownKeyboardState::Forget() {
    // All three parts are cleared under one lock, so a comparison never sees one cleared and
    // another not.
    const std::lock_guard guard(lock_);
    keys_.reset();
    light_.reset();
    colours_.reset();
}

void KnownKeyboardState::SetKeys(std::optional<KeyWriteContent> keys) {
    const std::lock_guard guard(lock_);
    keys_ = std::move(keys);
}

void KnownKeyboardState::SetLight(std::optional<LightWriteContent> light) {
    const std::lock_guard guard(lock_);
    light_ = std::move(light);
}

void KnownKeyboardState::SetKeyColours(std::optional<std::vector<KeyColour>> colours) {
    const std::lock_guard guard(lock_);
    colours_ = std::move(colours);
}

bool KnownKeyboardState::HoldsKeys(const KeyWriteContent& keys) const {
    const std::lock_guard guard(lock_);
    return keys_.has_value() && *keys_ == keys;
}

bool KnownKeyboardState::HoldsLight(const LightWriteContent& light) const {
    const std::lock_guard guard(lock_);
    // A stored write whose parameters were not sent never matches, whatever its mode.
    return light_.has_value() && light_->parameters && *light_ == light;
}

bool KnownKeyboardState::HoldsLightMode(int mode) const {
    const std::lock_guard guard(lock_);
    // Ignores the parameters flag: a mode-only write suffices.
    return light_.has_value() && light_->mode == mode;
}

bool KnownKeyboardState::HoldsKeyColours(const std::vector<KeyColour>& colours) const {
    const std::lock_guard guard(lock_);
    return colours_.has_value() && *colours_ == colours;
}
