/*
 * Drives the PC-side key functions: the constructor takes the injected device or the VHidev
 * instance and loads a keyboard layout. Prepare builds, once, the key filter, the function runner
 * fed by the filter's key events, the text typer and the rules installer. The other methods
 * forward to these and do nothing, or return false, before Prepare.
 */
#include "app/pc_software_keys.h"

#include "device/hid/real_sleeper.h"
#include "os/folders.h"
#include "softkeys/catalogue_key_filter.h"

PcSoftwareKeys::PcSoftwareKeys(PcInputParts parts)
    : parts_(std::move(parts)),
      device_(parts_.device != nullptr ? *parts_.device : VHidev::Instance()),
      layout_(XkbKeyboardLayout::Load({})) {}

PcSoftwareKeys::~PcSoftwareKeys() {
    // ReleaseAndStop runs only when Prepare built the functions.
    ReleaseAndStop();
}

bool PcSoftwareKeys::Prepare(HWND mainWindow, const std::vector<MatchEntry>& keyboards,
                             std::function<void()> macroQueued, std::function<void()> showFailure) {
    // A second call returns false and keeps the parts of the first.
    if (filter_ != nullptr) {
        return false;
    }
    filter_ = parts_.makeFilter ? parts_.makeFilter(keyboards) : MakeCatalogueKeyFilter(keyboards);
    const std::shared_ptr<Sleeper> sleeper =
        parts_.sleeper != nullptr ? parts_.sleeper : RealSleeper::Shared();
    functions_ = std::make_unique<SoftwareKeyFunctions>(device_, *filter_, sleeper);
    functions_->SetMainWindow(mainWindow);
    functions_->SetMacroQueuedHandler(std::move(macroQueued));
    // Every key event the filter reports goes to the function runner; the callback always returns
    // 0.
    filter_->AddCallback(this, [this](int, int keyCode, bool pressed) {
        functions_->OnKeyEvent(keyCode, pressed);
        return 0;
    });
    typer_ = std::make_unique<TextTyper>(device_, layout_.get());
    if (parts_.installer == nullptr) {
        // Made only when the parts supplied no installer.
        parts_.installer = std::make_unique<PkexecRulesInstaller>(WideToUtf8(GetProgramFolder()));
    }
    return PrepareSoftwareFunctions(device_, *filter_, *parts_.installer, showFailure);
}

bool PcSoftwareKeys::ApplySoftwareKeys(DeviceDatabase& database, int profile, int layer) {
    // False before Prepare.
    return functions_ != nullptr && functions_->ApplySoftwareKeys(database, profile, layer);
}

bool PcSoftwareKeys::PlayQueuedMacro(DeviceDatabase& database) {
    return functions_ != nullptr && functions_->PlayQueuedMacro(database);
}

bool PcSoftwareKeys::HasQueuedMacro() const {
    return functions_ != nullptr && functions_->HasQueuedMacro();
}

void PcSoftwareKeys::TypeText(const CString& text) {
    // Text typed before Prepare is dropped.
    if (typer_ != nullptr) {
        typer_->TypeText(text);
    }
}

void PcSoftwareKeys::ReleaseAndStop() {
    // Nothing was injected before the functions were prepared.
    if (functions_ != nullptr) {
        functions_->ReleaseAndStop();
    }
}
