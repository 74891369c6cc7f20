/*
 * Carries out a layout switch in a fixed order: read the catalogued keyboard's layout, open its
 * database, publish the new model, refill the registered pictures, then notify the subscribers.
 * loadLock_ serialises whole loads, while modelLock_ guards only the model pointer and the picture
 * map. Model() callers on other threads therefore never wait for the file read.
 */
#include "keys/key_layout_switch.h"

#include <utility>

#include "keys/layout_reader.h"

// Starts with a default model, so Model() returns a usable snapshot before any load.
KeyLayoutSwitch::KeyLayoutSwitch(const DeviceCatalogue& catalogue, DeviceDatabase& database,
                                 CString programFolder, CString userDataFolder)
    : catalogue_(catalogue),
      database_(database),
      programFolder_(std::move(programFolder)),
      userDataFolder_(std::move(userDataFolder)),
      model_(std::make_shared<const KeyModel>()) {}

bool KeyLayoutSwitch::LoadLayoutForType(int deviceType) {
    const std::lock_guard load(loadLock_);
    const CatalogueRecord* keyboard = catalogue_.KeyboardOfType(deviceType);
    const CString name = keyboard != nullptr ? keyboard->name : CString();
    const CString layoutName = keyboard != nullptr ? keyboard->deviceInfo : CString();

    KeyLayout layout;
    // A failed read returns before the database, the model or the pictures are touched.
    if (!ReadLayoutFile(LayoutFilePath(programFolder_, layoutName), layout)) {
        return false;
    }
    // The database follows the layout only now: switching it alone would write this
    // keyboard's settings with another keyboard's keys.
    database_.OpenForDevice(userDataFolder_, name);

    // Built over the previous model, so the elements the file lacks keep their old values. Model()
    // takes modelLock_ itself, so it must be called before this function takes that non-recursive
    // mutex.
    auto model = std::make_shared<const KeyModel>(
        BuildKeyModel(*Model(), layout, deviceType, name, layoutName));
    {
        const std::lock_guard guard(modelLock_);
        model_ = model;
    }
    FillPictures(*model);
    layoutLoaded_.Notify(*model);
    return true;
}

void KeyLayoutSwitch::FillPictures(const KeyModel& model) {
    // The map is copied under the lock and then used without it, so picture calls never run while
    // modelLock_ is held.
    std::map<int, KeyboardPictureTarget*> pictures;
    {
        const std::lock_guard guard(modelLock_);
        pictures = pictures_;
    }
    for (const int pageBit : kPicturePageBits) {
        const auto found = pictures.find(pageBit);
        // A page outside the new page mask, or without a registered picture, keeps its picture as
        // it was.
        if (!model.HasPage(pageBit) || found == pictures.end()) {
            continue;
        }
        KeyboardPictureTarget& picture = *found->second;
        picture.ClearItem();
        picture.SetRect(model.picture.rect);
        picture.SetKeyboardImage(model.picture.image);
        picture.SetWidthAndHeight(model.picture.width, model.picture.height);
        for (const KeyItem& key : model.keys) {
            picture.AddKeyItem(key.name, key.description, key.code, key.rect, key.icon);
        }
    }
}

std::shared_ptr<const KeyModel> KeyLayoutSwitch::Model() const {
    const std::lock_guard guard(modelLock_);
    return model_;
}

void KeyLayoutSwitch::SetKeyboardPicture(int pageBit, KeyboardPictureTarget* picture) {
    const std::lock_guard guard(modelLock_);
    if (picture != nullptr) {
        pictures_[pageBit] = picture;
    } else {
        pictures_.erase(pageBit);
    }
}

KeyLayoutSwitch::Subscription KeyLayoutSwitch::SubscribeLayoutLoaded(
    std::function<void(const KeyModel&)> apply) {
    return layoutLoaded_.Subscribe(std::move(apply));
}
