// One change of the input the program produces on the PC through the virtual input device: a
// key, a mouse button or a consumer-control (media) usage going down or up.
#pragma once

enum class InputPage : int {
    kNone = 0,
    // Mouse buttons: code is the bit of the button byte (0 left, 1 right, 2 middle, 3 and 4
    // the side buttons).
    kMouse = 5,
    // Keyboard usages: code 0 to 255.
    kKeyboard = 7,
    // Consumer-control usages: code is the usage; a release sends no usage.
    kConsumer = 12,
};

struct InjectedInput {
    InputPage page = InputPage::kNone;
    int code = 0;
    bool pressed = false;

    bool operator==(const InjectedInput&) const = default;
};
