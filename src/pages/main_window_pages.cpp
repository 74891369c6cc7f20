/*
 * Gives the main window one newly made page of each kind through AddPage, handing each over by
 * unique pointer, in the order the window builds them.
 */
#include "pages/main_window_pages.h"

#include <memory>

#include "app/keyboard_dlg.h"
#include "pages/custom_key_page.h"
#include "pages/light_page.h"
#include "pages/macro_page.h"
#include "pages/settings_page.h"

void AddMainWindowPages(KeyboardDlg& window) {
    window.AddPage(std::make_unique<CustomKeyPage>());
    window.AddPage(std::make_unique<LightPage>());
    window.AddPage(std::make_unique<SettingsPage>());
    window.AddPage(std::make_unique<MacroPage>());
}
