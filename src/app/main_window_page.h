// A page of the main window (custom keys, macros, lighting, settings) as the main window sees
// it: it builds and places its controls, takes the notifications of its controls and the
// window messages it owns, and re-reads the keyboard's database when the worker refreshes the
// pages. Everything is called on the window thread.
#pragma once

#include "lumoui/base/geometry.h"
#include "lumoui/win/win_types.h"

class KeyboardDlg;

class MainWindowPage {
public:
    virtual ~MainWindowPage() = default;

    // InitUI: builds the page's controls, after the frame, in the order the pages were added.
    virtual void Build(KeyboardDlg& window) { (void)window; }
    // UISize: places them for the client rectangle, after the frame.
    virtual void Place(CRect client) { (void)client; }

    // A notification of a control that is not one of the frame's (ids 41, 42, 44, 45, 49, 56).
    // True when the page took it; the next page is asked otherwise.
    virtual bool OnControlMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
        (void)id, (void)code, (void)wparam, (void)lparam;
        return false;
    }
    // A window message the frame does not handle (the recorder's key events, WM_INPUT, the
    // menu commands 1825 to 1827 ...). True when the page took it, with `result` set.
    virtual bool OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
        (void)msg, (void)wparam, (void)lparam, (void)result;
        return false;
    }

    // CMD_WRITE_ALL: re-read what the page shows from the database of the keyboard in force,
    // for the pages of `pageMask` (kKeyPageBit, kMacroPageBit, kLightPageBit). The worker waits
    // meanwhile and the main window is disabled. The key page makes the stored active profile
    // current here (KeyboardDlg::SetCurrentProfile); the keyboard is written afterwards.
    virtual void Refresh(int pageMask) { (void)pageMask; }

    // After a factory reset of the keyboard: reload what the page shows.
    virtual void AfterFactoryReset() {}

    // The current profile changed (by hand, by a key function, per program): show it.
    virtual void OnProfileChanged(int profile) { (void)profile; }

    // An update check learnt of a newer program or firmware: the settings page marks its
    // update button (244 or 245).
    virtual void OnUpdateKnown(bool program, bool firmware) { (void)program, (void)firmware; }

    // The tab bar switched to tab item `tabItem` (0 home, 1 keys, 2 macros, 3 lighting,
    // 5 settings).
    virtual void OnTabChanged(int tabItem) { (void)tabItem; }
};
