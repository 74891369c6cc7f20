/*
 * Builds the key model that a layout switch publishes from the previous model and a freshly read
 * layout, and looks keys up in it.
 */
#include "keys/key_model.h"

// Linear search in file order; the first key with the code wins.
const KeyItem* KeyModel::FindKey(int code) const {
    for (const KeyItem& key : keys) {
        if (key.code == code) {
            return &key;
        }
    }
    return nullptr;
}

KeyModel BuildKeyModel(const KeyModel& previous, const KeyLayout& layout, int deviceType,
                       const CString& keyboardName, const CString& layoutName) {
    KeyModel model;
    model.deviceType = deviceType;
    model.keyboardName = keyboardName;
    model.layoutName = layoutName;
    model.pageMask = layout.pageMask.value_or(previous.pageMask);
    model.sleepTime = layout.sleepTime.value_or(previous.sleepTime);
    model.firmware = layout.firmware.value_or(FirmwareOffer());
    model.light = layout.light.value_or(previous.light);
    model.picture = layout.picture.value_or(KeyboardPictureInfo());
    model.grid = layout.grid;
    model.keys = layout.keys;
    // The reader keeps codes and positions unique, so no Set here overwrites another key's entry.
    for (const KeyItem& key : model.keys) {
        model.positions.Set(key.code, key.keyIndex);
        model.lightPositions.Set(key.code, key.keyIndex);
    }
    return model;
}
