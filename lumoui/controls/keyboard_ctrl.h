// The keyboard picture: the keyboard's image with one clickable item per key, in one of five
// drawing modes. The pages fill it from the layout file and then select, check, colour and
// describe keys by their key code:
//
//     picture->SetKeyboardImage(L"keyboard/brimlow_k201.png");   // below the skin folder
//     picture->SetWidthAndHeight(928, 288);
//     picture->AddKeyItem(L"Esc", L"Escape", 0x29, CRect(16, 16, 52, 52), L"");
//     picture->SetKeyboardCtrlMode(KBM_MUSIC);
//
// Notifications to the parent: MN_CLICKED (2) when the left button is released inside
// (wparam = selected item or -1, lparam = its key code or 0), MN_RCLICK (5) when the right
// button is released inside without a rubber band (same values), and MN_FRAMESELECTED (24)
// when the right button ends a rubber band (the keys it touched are checked).
//
// Other threads may colour keys while the window draws: every operation on the items takes
// the control's own lock. A worker that streams colours calls SetKeyColor for each key and
// then RepaintChangedKeys once; only the keys whose colour changed are drawn again.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "lumoui/controls/c_keyboard_tips.h"
#include "lumoui/controls/key_outline.h"
#include "lumoui/core/m_panel.h"
#include "lumoui/core/notifications.h"
#include "lumoui/gfx/bitmap.h"
#include "lumoui/gfx/image.h"

namespace LumoUI {

// The drawing modes.
enum KeyboardCtrlMode {
    KBM_NONE = 100,       // no picture: every key a filled tile with its name
    KBM_CUSTOM = 101,     // picture; checked, hovered and selected keys outlined in red
    KBM_LIGHT = 102,      // picture; every key outlined in cyan, faded by the preview frames
    KBM_USERLIGHT = 103,  // picture; every key outlined in its colour; a click paints the key
    KBM_MUSIC = 104,      // picture; every key outlined in its colour
};

// One key of the picture.
struct KEY_INFO {
    int index = 0;  // position in the list when it was added
    UINT key_code = 0;
    CString name;  // drawn on the key in KBM_NONE
    CString text;  // first line of the tip
    CString tip1;
    CString tip2;
    CRect rect;  // on the picture
    int check = 0;
    COLORREF color = 0x00E1FF;  // 0x00BBGGRR
    std::shared_ptr<const Image> icon;
    int icon_width = 0;
    int icon_height = 0;
};

class LUMOUI_API KeyboardCtrl : public MPanel {
public:
    static constexpr COLORREF kNewKeyColor = 0x00E1FF;
    static constexpr COLORREF kDefaultCustomColor = 0x0000FF;
    // A key's outline reaches this far outside its rectangle (line width 2, smoothed).
    static constexpr int kOutlineMargin = 2;

    // A key code with the colour its key shows.
    struct KeyColor {
        UINT key_code = 0;
        COLORREF color = 0;
    };

    KeyboardCtrl(MObject* parent, UINT id, CRect rect, int visible);
    ~KeyboardCtrl() override;

    const wchar_t* GetClassNameW() const override;  // "KeyboardCtrl"
    // Registers with the window's animation timer (ticks arrive only while preview frames
    // play) and places the picture.
    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    void SetControlVisible(int visible) override;
    // One preview tick (on the timer's thread).
    int OnControlTimer() override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    int OnControlRButtonDown(UINT flags, CPoint pt) override;
    int OnControlRButtonUp(UINT flags, CPoint pt) override;
    // Handled only for the control's own hot key.
    int OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) override;

    // --- the items ---
    // Appends a key (colour 0x00E1FF, unchecked, no tip lines); the icon, when a path is
    // given, comes from that file below the skin folder (or at that absolute path). The new
    // item's position.
    int AddKeyItem(const CString& name, const CString& text, UINT keyCode, const CRect& rect,
                   const CString& iconPath);
    // The items, still owned by the control: valid until ClearItem. Window thread only; other
    // threads read copies (GetKeyItem, GetKeyColors).
    std::vector<KEY_INFO*> GetKeyItems() const;
    // A copy of item `index`; false when there is none.
    bool GetKeyItem(int index, KEY_INFO* item) const;
    int GetKeyItemCount() const;
    // Every key's code and colour, in item order.
    std::vector<KeyColor> GetKeyColors() const;
    // Removes every item. The hover and selected indexes are kept (and ignored while no item
    // has them).
    void ClearItem();

    // --- the picture ---
    // The picture file below the skin folder (or an absolute path); a file that cannot be
    // loaded leaves no picture.
    void SetKeyboardImage(const CString& path);
    // The picture's size; with a placed control, the picture is centred across it at its top.
    void SetWidthAndHeight(int width, int height);
    void SetKeyboardCtrlMode(int mode);
    int GetKeyboardCtrlMode() const;
    // Where the picture is drawn inside the control.
    CPoint GetImageOffset() const;

    // --- light preview (KBM_LIGHT) ---
    // Frames of one alpha byte per item, `length` bytes in all; none when length <= 0. The
    // frames play from the first while the drawing mode is KBM_LIGHT.
    void SetLightModeData(const BYTE* data, int length);
    // Ticks of the animation timer per frame: speed 0 -> 5, 1 -> 4, 2 -> 3, 3 -> 2, else 1.
    void SetLightSpeed(int speed);
    int GetTicksPerFrame() const;
    int GetFrameIndex() const;
    int GetFrameCount() const;
    // Whether preview frames are playing: the only time the control wants timer ticks and
    // gives the window's animation timer work.
    bool IsPlaying() const;

    // --- colours ---
    // Every key white when `colourful` is non-zero, else `color`.
    void SetLightModeColor(int colourful, COLORREF color);
    // What a click paints with in KBM_USERLIGHT.
    void SetCustomColor(COLORREF color);
    COLORREF GetCustomColor() const;
    // The first key with that code; no repaint (see RepaintChangedKeys). Any thread.
    void SetKeyColor(UINT keyCode, COLORREF color);
    // 0 when no key has that code.
    COLORREF GetKeyColor(UINT keyCode) const;
    // Asks for the keys whose colour changed since they were last drawn to be drawn again.
    // Any thread.
    void RepaintChangedKeys();
    void ResetAllItemsColor(COLORREF color);
    // The selected key and every checked key.
    void SetAllSelectColor(COLORREF color);
    // A new value turns every key cyan (0xFFFF00).
    void SetMusicBrightness(int value);

    // --- checks, selection ---
    void SetKeyCheck(UINT keyCode, int check);
    int GetCheckItemCount() const;
    // Every check 0 (or `check`), and no selected key.
    void ResetAllItemCheck();
    void ResetAllItemCheck(int check);
    void SetSelectItem(int index);
    int GetSelectItem() const;
    int GetHoverItem() const;
    // The key code of the last clicked key; 0 when none.
    UINT GetCurrentKeyValue() const;

    // --- texts and tips ---
    // The key's name and first tip line.
    void SetKeyDesc(UINT keyCode, const CString& desc);
    void SetTipKey(UINT keyCode, const CString& tip1, const CString& tip2);
    void ResetTipKey();
    void EnableFrameSelect(int on);
    void EnableKBTips(int on);
    // Shows (or hides) the key tip of `item` above the middle of the top edge of `rect`
    // (the key's rectangle in the window's client pixels).
    void SetTips(int item, CRect rect, int show);
    // The tip window once it was made; none before.
    CKeyboardTips* GetTipWindow() const { return tips_.get(); }

    // --- where the keys are ---
    // The item whose key contains `pt` (the parent's coordinates, as the mouse points come);
    // -1 for none.
    int HitTest(CPoint pt) const;
    // Item `index`'s key rectangle in the parent's coordinates; empty when there is none.
    CRect GetKeyRect(int index) const;
    // The rubber band (parent's coordinates); empty while none is active.
    CRect GetFrameRect() const;

private:
    struct Item {
        KEY_INFO info;
        bool colourDirty = false;  // its colour changed since it was last drawn
        KeyOutline outline;        // for the modes that draw key colours
    };

    // Key rectangle of `item` in the control's memory image / in parent coordinates.
    CRect CacheRect(const KEY_INFO& item) const;
    CRect ParentRect(const KEY_INFO& item) const;
    int HitTestLocked(CPoint pt) const;
    Item* FindLocked(UINT keyCode);
    const Item* FindLocked(UINT keyCode) const;
    void MarkColourLocked(Item& item, COLORREF color);
    // Places the picture for the control's rectangle.
    void PlaceLocked();
    // Turns the preview ticks and the window's animation work on exactly while frames play.
    void FollowPlaying();
    bool PlayingLocked() const;
    // The hover logic of a plain move; true when the hover item changed.
    bool TrackHover(CPoint pt);
    void DragBand(CPoint pt);
    void SelectInBandLocked();
    void ClearBand();
    // After a hover, selection or check change: only the custom mode draws them.
    void RepaintMarks();
    void RepaintBand();
    void ShowTipFor(int item);
    void HideTip();

    // Drawing, with the lock held.
    void DrawPicture(Graphics& graphics) const;
    void DrawNoneMode(Graphics& graphics);
    void DrawOutline(Graphics& graphics, const KEY_INFO& item, ARGB color) const;
    // The outlines of KBM_CUSTOM and KBM_LIGHT.
    void DrawKeyOutlines(Graphics& graphics) const;
    // The key colour modes: every key's outline in its colour, blended from its coverage.
    void BlendColourOutlines();
    const KeyOutline& OutlineOf(Item& item) const;
    // The preview's outline colour of the key at `position`: cyan, faded by the frame.
    ARGB PreviewColor(size_t position) const;
    // Draws the keys whose colour changed again, over the saved picture; false when the
    // cache has to be drawn whole instead.
    bool RedrawChangedKeysLocked();
    void DrawBand(HDC& dc) const;

    mutable std::mutex lock_;
    std::mutex playLock_;
    std::vector<std::unique_ptr<Item>> items_;
    bool anyDirty_ = false;
    UINT currentKey_ = 0;
    COLORREF customColor_ = kDefaultCustomColor;
    int tipsEnabled_ = 0;
    int hover_ = -1;
    int selected_ = -1;
    std::unique_ptr<Image> picture_;
    int mode_ = KBM_NONE;
    CPoint offset_{6, 6};
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    double scale_ = 1.0;
    std::vector<BYTE> frames_;
    int frameLength_ = 0;  // bytes per frame: the item count when the frames came
    int frameIndex_ = 0;
    int frameCount_ = 0;
    int musicBrightness_ = 255;
    int tickCounter_ = 0;
    int ticksPerFrame_ = 0;
    int frameSelect_ = 0;
    bool bandActive_ = false;
    CPoint bandStart_;
    CPoint bandEnd_;
    std::unique_ptr<CKeyboardTips> tips_;  // window thread only
    // The control's memory image without key outlines (what lies beneath and the picture),
    // kept to draw changed keys again on.
    Bitmap base_;
    bool baseValid_ = false;
    // The pixels drawn again in a pass over changed keys (one byte per pixel of the image).
    std::vector<uint8_t> redrawn_;
};

}  // namespace LumoUI
