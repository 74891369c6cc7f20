// What the keyboard holds as far as the program wrote it: the key map with the macros it
// plays, the light effect, the per-key colours. A profile switch compares the new profile with
// it and writes only the parts that differ. A part is known only from a write that went out
// whole until anything may have changed the keyboard behind the program's back: a device
// refresh, another keyboard type, a factory reset, a failed transfer.
#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "storage/device_database.h"

// The key map of a layer as it reaches the keyboard: what each key does, with the options and
// events of the macros it plays. The names shown for the functions are left out.
struct KeyWriteContent {
    struct MacroKey {
        MacroRecord macro;
        std::vector<MacroEvent> events;

        bool operator==(const MacroKey&) const = default;
    };
    std::vector<KeyAssignment> keys;
    std::vector<MacroKey> macros;

    bool operator==(const KeyWriteContent&) const = default;
};

// The light effect of a mode as it reaches the keyboard; `parameters` says whether the
// mode's parameters were sent (always with the second report family).
struct LightWriteContent {
    int mode = 0;
    LightModeRecord record;
    int slotSelection = 0;
    bool parameters = true;

    bool operator==(const LightWriteContent&) const = default;
};

KeyWriteContent ReadKeyWriteContent(DeviceDatabase& database, int profile, int fnLayer);
// None when the profile has no such mode (nothing would be sent).
std::optional<LightWriteContent> ReadLightWriteContent(DeviceDatabase& database, int profile,
                                                       int mode, int slotSelection);
std::vector<KeyColour> ReadKeyColourContent(DeviceDatabase& database);

// Safe from any thread: the worker records its writes, the window thread compares.
class KnownKeyboardState {
public:
    // Nothing is known any more.
    void Forget();

    void SetKeys(std::optional<KeyWriteContent> keys);
    void SetLight(std::optional<LightWriteContent> light);
    void SetKeyColours(std::optional<std::vector<KeyColour>> colours);

    // True when the keyboard is known to hold exactly this.
    bool HoldsKeys(const KeyWriteContent& keys) const;
    bool HoldsLight(const LightWriteContent& light) const;
    // With the first report family only the mode may be known, not its parameters.
    bool HoldsLightMode(int mode) const;
    bool HoldsKeyColours(const std::vector<KeyColour>& colours) const;

private:
    mutable std::mutex lock_;
    std::optional<KeyWriteContent> keys_;
    std::optional<LightWriteContent> light_;
    std::optional<std::vector<KeyColour>> colours_;
};
