// A small top-level window with a control tree that appears next to something and goes away
// on its own: it closes when it loses activation (a click anywhere else), on Escape and on
// CloseWindow. Its controls' notifications reach OnMessage; SendMessageToParent passes one on
// to the owner object. The base of the combo box's drop-down list and of MenuWnd.
//
//     auto* popup = new DropDown(ownerObject);        // derives from MPopupWnd
//     popup->Create(ownerWindow, L"Drop Down", WS_POPUP, WS_EX_TOPMOST, CRect(0, 0, w, h));
//     popup->PlaceNear(belowTheAnchor, aboveTheAnchor);  // kept inside the work area
//     popup->ShowModal(SW_SHOW);                      // returns once it has closed
//
// On an X display pop-ups are override-redirect windows: the window manager does not place or
// decorate them, and a click outside reaches the window clicked as well as closing the pop-up.
#pragma once

#include "lumoui/core/m_dialog.h"

namespace LumoUI {

class LUMOUI_API MPopupWnd : public MDialog {
public:
    MPopupWnd();
    explicit MPopupWnd(MObject* owner);

    // --- MWindow ---
    const wchar_t* GetWindowClassName() const override;  // "LumoPopup"
    UINT GetClassStyle() const override;                 // with CS_DROPSHADOW
    // Escape closes the pop-up; everything else goes the dialog's way.
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    // Window dragging off, then the dialog's set-up (InitUI with the client rectangle).
    int OnInitDialog() override;

    // --- MDialog ---
    // Frameless like a dialog, and a tool window (no taskbar entry).
    LRESULT OnCreate(CREATESTRUCTW* create) override;
    // Losing activation closes the pop-up.
    LRESULT OnNcActivate(BOOL active) override;
    // The close request closes it like CloseWindow.
    LRESULT OnUserCloseWindow(UINT code, LPARAM lparam) override;

    // The object that owns the pop-up (none by default).
    virtual MObject* GetParent() const { return owner_; }
    void SetParent(MObject* owner) { owner_ = owner; }
    // Posts WM_CLOSE: the window goes once the message is handled.
    virtual void CloseWindow();
    // The owner's OnMessage(0, code, wparam, lparam) when the owner is a window or a control;
    // 0 without an owner.
    LRESULT SendMessageToParent(UINT code, UINT wparam, LPARAM lparam);
    // Rounded corners of `radius` pixels; the window becomes layered for them.
    void SetupRegion(int radius);
    // Moves the window to `preferred` where that fits the work area, else to `alternative`
    // (the other side of what it was opened from), else inside the work area; each direction
    // on its own. The window keeps the size of `preferred`.
    void PlaceNear(const CRect& preferred, const CRect& alternative);

    // Shows the window and runs the thread's messages until it has gone: the close code its
    // WM_CLOSE carried (0 without one), 0xFFFFFFFF without a window. Unlike a dialog's modal
    // loop it leaves its owner enabled, so the click that closes the pop-up still reaches the
    // window it was made on. A WM_QUIT ends the loop and is posted again. The object may be
    // gone when it returns (MenuWnd deletes itself).
    UINT ShowModal(int cmdShow);

protected:
    MObject* owner_ = nullptr;
};

}  // namespace LumoUI
