// The list of the keyboard models the program knows, one row per model: connected rows
// first, in the skin strip's frame 1 with the name in the text colour, then the rows listed
// as present but inactive, in frame 0 with a grey name; absent rows are not shown, and
// nothing is shown while no row is connected. A press on a shown row makes it the current
// one and notifies MN_PRESSED with its index in the list (wparam).
//
// The worker thread sets the rows' states while the window thread draws and routes input:
// every operation is safe from any thread.
//
//     list->SetImage(L"img_device_state.png", 2);
//     list->AddDevice(L"K70", 0, 0, 201, false);        // once per catalogue entry
//     ...
//     list->ResetAllState();                            // on every device scan
//     list->SetDeviceState(201, 1);                     // each model found connected
//     ... on MN_PRESSED: int type = list->GetCurDeviceType();
#pragma once

#include <mutex>
#include <vector>

#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API CDeviceCtrl : public MControlFont {
public:
    static constexpr int kRowHeight = 38;
    static constexpr int kRowPitch = 50;
    static constexpr int kFrameCorner = 12;

    // Row states.
    static constexpr int kAbsent = 0;
    static constexpr int kConnected = 1;
    static constexpr int kInactive = 2;

    struct Device {
        CString name;
        int vendorId = 0;
        int productId = 0;
        int deviceType = 0;
        int state = kAbsent;
        bool present = false;  // as given to AddDevice
        CRect rect;            // where the row is shown (control coordinates); empty: not shown
    };

    CDeviceCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled);
    ~CDeviceCtrl() override;

    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;

    // Appends a row, inactive when `present`, else absent; no repaint.
    void AddDevice(const CString& name, int vendorId, int productId, int deviceType, bool present);
    // The first row of `deviceType` takes `state` and, unless the state is absent, becomes
    // the current row. A type no row has changes nothing but the repaint.
    void SetDeviceState(int deviceType, int state);
    // Every row absent.
    void ResetAllState();
    void ClearList();
    // The current row's device type; 0 when there is no current row or no row is connected.
    int GetCurDeviceType() const;

    // --- reading the list ---
    int GetDeviceCount() const;
    int GetConnectedCount() const;
    int GetCurrentRow() const;
    int GetHoverRow() const;
    // A copy of row `index`; false when there is none.
    bool GetDevice(int index, Device* device) const;

private:
    // The rows' rectangles in the drawing order; with no connected row none is shown.
    void LayOutLocked();
    int RecountLocked();
    // The first shown row at `pt` (window coordinates); -1 for none.
    int RowAtLocked(CPoint pt) const;
    // Moves the hover to the row under `pt`; true when it changed.
    bool TrackHover(CPoint pt);

    mutable std::mutex lock_;
    std::vector<Device> rows_;
    int connected_ = 0;
    int hover_ = -1;
    int current_ = -1;
};

}  // namespace LumoUI
