/*
 * Picks the display scale from the environment value, else from the settings value. Each is parsed
 * as a locale-independent decimal and rounded through LumoUI before it is handed to the window
 * system.
 */
#include "app/display_scale_choice.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "lumoui/win/window_backend.h"
#include "os/settings_key.h"

namespace {

// A positive decimal number with a point, read the same in every locale; none otherwise.
std::optional<double> ParseScale(const std::string& text) {
    std::istringstream in(text);
    // The classic locale reads "1.5" the same way even where the user's locale writes a decimal
    // comma.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail() || !std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    in >> std::ws;
    // Whitespace is skipped first, so "2 " passes, while "2x" and "1.5 2" leave unread text and
    // fail.
    if (!in.eof()) {
        return std::nullopt;  // trailing words: not a number this reads
    }
    return LumoUI::RoundDisplayScale(value);
}

}  // namespace

std::optional<double> ChooseDisplayScale(const char* environmentValue,
                                         const std::optional<CString>& settingValue) {
    if (environmentValue != nullptr) {
        // An environment value that does not parse falls through to the setting instead of ending
        // the choice.
        if (const auto scale = ParseScale(environmentValue)) {
            return scale;
        }
    }
    if (settingValue) {
        return ParseScale(WideToUtf8(*settingValue));
    }
    return std::nullopt;
}

void ApplyDisplayScaleChoice(const CString& programName) {
    std::optional<CString> setting;
    SettingsKey key;
    if (key.Open(programName) == SettingsKey::OpenResult::Opened) {
        setting = key.QueryValue(L"scale");
    }
    if (const auto scale = ChooseDisplayScale(std::getenv("BRIMLOW_SCALE"), setting)) {
        LumoUI::SetDisplayScale(*scale);
    }
}
