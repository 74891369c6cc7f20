// The toolkit's multi-line text control. It is built on the window system's edit windows: a
// multi-line edit window (class "TalRichEditWindow", a superclass of "Edit") stands over the
// control's text area while the control is shown and does the typing, selection, caret,
// undo, clipboard and scrolling. The control passes its operations on with TxSendMessage,
// hears of changes in OnTxNotify and OnTxViewChanged, and notifies MN_TEXTCHANGED (26) for
// each change of the text and MN_EDITBEGIN (30) / MN_EDITEND (29) as the focus comes and goes.
#pragma once

#include <memory>

#include "lumoui/base/colors.h"
#include "lumoui/core/m_panel.h"
#include "lumoui/gfx/font.h"
#include "lumoui/win/win_messages.h"

namespace LumoUI {

class RichEditHost;

class LUMOUI_API MRichEdit : public MPanel {
public:
    MRichEdit(MObject* parent, UINT id, CRect rect, const wchar_t* text, int visible, int enabled);
    ~MRichEdit() override;

    const wchar_t* GetClassNameW() const override;  // "MRichEdit"
    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    void SetControlVisible(int visible) override;
    void SetControlEnabled(int enabled) override;
    int SetControlFocus(int focus) override;
    void OnPositionChange() override;
    void SetControlTitle(const wchar_t* title) override;
    CString GetControlTitle() const override;

    // --- the edit window's side ---
    // A message to the edit window (EM_*, WM_CUT ...); 0 without one.
    virtual LRESULT TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam);
    // The text or the view changed (after each change, before it is painted).
    virtual void OnTxViewChanged();
    // A notification of the edit window (EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS, EN_MAXTEXT).
    virtual void OnTxNotify(UINT code);
    // A key press (WM_KEYDOWN) or a wheel turn (WM_MOUSEWHEEL) in the edit window, before
    // the window acts on it; true when the control used it up. False: the window handles it.
    virtual bool OnTxInput(UINT msg, WPARAM wparam);

    // --- editing interface ---
    void SetSel(int start, int end) { TxSendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void GetSel(int& start, int& end);
    void ReplaceSel(const wchar_t* text, int canUndo = 1);
    int Undo() { return static_cast<int>(TxSendMessage(EM_UNDO, 0, 0)); }
    int CanUndo() { return static_cast<int>(TxSendMessage(EM_CANUNDO, 0, 0)); }
    void Cut() { TxSendMessage(WM_CUT, 0, 0); }
    void Copy() { TxSendMessage(WM_COPY, 0, 0); }
    void Paste() { TxSendMessage(WM_PASTE, 0, 0); }
    int GetLineCount() { return static_cast<int>(TxSendMessage(EM_GETLINECOUNT, 0, 0)); }
    void SetReadOnly(int on);
    int IsReadOnly() const { return readOnly_; }
    void SetLimitText(int limit);
    int GetLimitText() const { return limit_; }
    // Background and text colour of the text area.
    void SetColors(COLORREF back, COLORREF text);
    // The text area inside the control (control coordinates relative to its top-left).
    void SetInset(CRect inset);
    HWND GetEditHwnd() const;

protected:
    // The rectangle the edit window covers, in the window's client pixels.
    virtual CRect TextArea() const;
    // The edit styles of the edit window (ES_...), taken when it is made: multi-line.
    virtual DWORD EditStyles() const;
    bool EnsureWindow();
    void UpdateWindowPlace();
    COLORREF back_ = RGB(6, 24, 53);
    COLORREF text_ = RGB(255, 255, 255);

private:
    friend class RichEditHost;
    LRESULT OnHostMessage(UINT msg, WPARAM wparam, LPARAM lparam, bool* handled);
    void OnHostDestroyed();

    std::unique_ptr<RichEditHost> host_;
    Font font_;
    int readOnly_ = 0;
    int limit_ = 0;
    CRect inset_{4, 4, 4, 4};
    HBRUSH brush_ = nullptr;
};

// A rich edit in a skinned input box: the skin image (SetImage, four states: normal, hover,
// focused, disabled) drawn as a nine-grid around the text area.
class LUMOUI_API MEditEx : public MRichEdit {
public:
    MEditEx(MObject* parent, UINT id, CRect rect, const wchar_t* text, int visible, int enabled);
    const wchar_t* GetClassNameW() const override;  // "MEditEx"
    void DrawControl(HDC& dc, CRect clip) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    void OnTxNotify(UINT code) override;

protected:
    int hover_ = 0;
    int focus_ = 0;
};

// A log-in style box: a one-pixel frame that lights up under the pointer and while typing.
class LUMOUI_API CLogonEdit : public MEditEx {
public:
    CLogonEdit(MObject* parent, UINT id, CRect rect, const wchar_t* text, int visible, int enabled);
    const wchar_t* GetClassNameW() const override;  // "CLogonEdit"
    void DrawControl(HDC& dc, CRect clip) override;
    void SetFrameColors(COLORREF normal, COLORREF lit);

private:
    COLORREF frame_ = RGB(60, 70, 84);
    COLORREF lit_ = RGB(16, 168, 253);
};

}  // namespace LumoUI
