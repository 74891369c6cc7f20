// Switching the program to a keyboard type: its layout becomes the key model, its database
// the open one, and the keyboard pictures of its pages show its keys.
//
// A layout that cannot be read, is not well formed or has no sound key changes nothing: the
// model, the pictures and the open database stay those of the keyboard before. The pages learn
// of a new model through SubscribeLayoutLoaded and apply what is theirs (tab items, the
// firmware button, the light sliders and mode list).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "device/catalogue/device_catalogue.h"
#include "keys/key_model.h"
#include "keys/keyboard_picture_target.h"
#include "lumoui/base/cstring.h"
#include "pages/notifier.h"
#include "storage/device_database.h"

class KeyLayoutSwitch {
public:
    using LayoutLoadedNotifier = Notifier<const KeyModel&>;
    using Subscription = LayoutLoadedNotifier::Subscription;

    // `catalogue` and `database` must outlive the switch. The folders end with '/'.
    KeyLayoutSwitch(const DeviceCatalogue& catalogue, DeviceDatabase& database,
                    CString programFolder, CString userDataFolder);
    KeyLayoutSwitch(const KeyLayoutSwitch&) = delete;
    KeyLayoutSwitch& operator=(const KeyLayoutSwitch&) = delete;

    // Loads the layout of the first catalogued keyboard of `deviceType` and, when it is sound,
    // opens that keyboard's database (whose failure is silent, as every storage failure),
    // makes the layout the model, fills the pictures of the pages in its page mask and tells
    // the subscribers. False when the layout changed nothing. Call it where the pages may be
    // changed (the user-interface thread, or the worker while it holds the window disabled),
    // never from a subscriber.
    bool LoadLayoutForType(int deviceType);

    // The model in force; a snapshot that stays valid and unchanged while the caller holds
    // it. Any thread.
    std::shared_ptr<const KeyModel> Model() const;

    // The keyboard picture of the page of `pageBit` (kKeyPageBit, kLightPageBit,
    // kTabItem7PageBit); none to forget it. Loads that follow fill it while its page is in the
    // page mask. Set and forget pictures on the thread that loads layouts.
    void SetKeyboardPicture(int pageBit, KeyboardPictureTarget* picture);

    // `apply` runs after every successful load, with the new model, on the loading thread.
    [[nodiscard]] Subscription SubscribeLayoutLoaded(std::function<void(const KeyModel&)> apply);

private:
    void FillPictures(const KeyModel& model);

    const DeviceCatalogue& catalogue_;
    DeviceDatabase& database_;
    const CString programFolder_;
    const CString userDataFolder_;

    // Serialises loads, so two never interleave their database and model switches.
    std::mutex loadLock_;
    mutable std::mutex modelLock_;
    std::shared_ptr<const KeyModel> model_;
    std::map<int, KeyboardPictureTarget*> pictures_;
    LayoutLoadedNotifier layoutLoaded_;
};
