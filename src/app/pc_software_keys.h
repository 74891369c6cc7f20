// The key functions carried out on the computer, as the program runs them: the virtual input
// device, the key filter of the catalogued keyboards, the dispatch and macro player, and the
// text typer.
#pragma once

#include <memory>

#include "app/software_keys.h"
#include "os/xkb_keyboard_layout.h"
#include "softkeys/driver_installation.h"
#include "softkeys/hid_usb_filter.h"
#include "softkeys/software_key_functions.h"
#include "softkeys/text_typer.h"
#include "softkeys/vhidev.h"

// What the key functions are made of; tests give stand-ins for the kernel's parts.
struct PcInputParts {
    // The program-wide device when none.
    VHidev* device = nullptr;
    // The filter of the catalogued keyboards (MakeCatalogueKeyFilter when none).
    std::function<std::unique_ptr<HidUsbFilter>(const std::vector<MatchEntry>&)> makeFilter;
    // Offered when the devices stay closed; the program folder's rule installer when none.
    std::unique_ptr<DriverInstaller> installer;
    // The macros' waits; real sleeps when none.
    std::shared_ptr<Sleeper> sleeper;
};

class PcSoftwareKeys final : public SoftwareKeys {
public:
    explicit PcSoftwareKeys(PcInputParts parts = {});
    ~PcSoftwareKeys() override;

    bool Prepare(HWND mainWindow, const std::vector<MatchEntry>& keyboards,
                 std::function<void()> macroQueued, std::function<void()> showFailure) override;
    bool ApplySoftwareKeys(DeviceDatabase& database, int profile, int layer) override;
    bool PlayQueuedMacro(DeviceDatabase& database) override;
    bool HasQueuedMacro() const override;
    void TypeText(const CString& text) override;
    void ReleaseAndStop() override;

    VHidev& Device() { return device_; }

private:
    PcInputParts parts_;
    VHidev& device_;
    std::unique_ptr<XkbKeyboardLayout> layout_;
    std::unique_ptr<HidUsbFilter> filter_;
    std::unique_ptr<SoftwareKeyFunctions> functions_;
    std::unique_ptr<TextTyper> typer_;
};
