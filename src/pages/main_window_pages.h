// The pages of the main window, added in the order the window builds them: the custom key
// page, the light page, the settings page and the macro page.
#pragma once

class KeyboardDlg;

void AddMainWindowPages(KeyboardDlg& window);
