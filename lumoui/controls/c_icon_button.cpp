/*
 * Implements the icon button. A strip of four frames, each holding the nine-grid skin, the icon
 * frame and the title, is rendered into a memory DC, and ShownState picks the slice that is
 * copied. Checking a button unchecks the other CIconButton siblings whose group name equals its
 * own. OnClick does that only for named groups and always sends MN_CLICKED. The hover handler
 * shows or hides the tips bubble.
 */
#include "lumoui/controls/c_icon_button.h"

#include "lumoui/controls/siblings.h"
#include "lumoui/controls/speech_bubble.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"

namespace LumoUI {

namespace {

constexpr int kIconLeft = 8;
constexpr int kTitleGap = 6;
constexpr int kCorner = 8;

}  // namespace

CIconButton::CIconButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                         int enabled)
    : PushControl(parent, id, rect, title, visible, enabled) {}

CIconButton::~CIconButton() = default;

const wchar_t* CIconButton::GetClassNameW() const {
    return L"IconButton";
}

int CIconButton::SetIconImage(const wchar_t* path, int count) {
    // The image comes from the manager's cache, which keeps ownership; icon_ is only borrowed.
    if (manager_ == nullptr || path == nullptr) {
        return 0;
    }
    const ImgResInfo* info = manager_->AddImgResInfo(path, count);
    if (info == nullptr) {
        return 0;
    }
    icon_ = info->image.get();
    iconFrame_ = CSize(info->frameWidth, info->height);
    UpdateControl(1, 0);
    return 1;
}

int CIconButton::SetCheck(int check) {
    // A disabled button keeps its check and reports it unchanged.
    if (!enabled_) {
        return check_;
    }
    check = check != 0 ? 1 : 0;
    if (check != check_) {
        check_ = check;
        if (check_) {
            // Only checking clears the group; unchecking leaves the others as they are. Buttons
            // with empty group names match each other here too.
            ResetGroupCheck();
        }
        UpdateControl(0, 0);
    }
    return check_;
}

void CIconButton::SetControlCheck(int check) {
    check_ = check != 0 ? 1 : 0;
    UpdateControl(0, 0);
}

void CIconButton::SetDownState(int down) {
    down = down != 0 ? 1 : 0;
    if (down != down_) {
        down_ = down;
        UpdateControl(0, 0);
    }
}

void CIconButton::SetTips(const wchar_t* line1, const wchar_t* line2, const wchar_t* line3) {
    tips_.clear();
    // Null and empty lines are skipped, and the rest are joined with newlines: ("A", "", "C")
    // gives "A\nC".
    for (const wchar_t* line : {line1, line2, line3}) {
        if (line != nullptr && *line != 0) {
            tips_ += tips_.empty() ? CString(line) : L"\n" + CString(line);
        }
    }
}

void CIconButton::ResetGroupCheck() {
    ForEachSibling(*this, [this](MControl* sibling) {
        auto* other = dynamic_cast<CIconButton*>(sibling);
        if (other != nullptr && other != this && other->group_ == group_) {
            other->SetControlCheck(0);
        }
    });
}

void CIconButton::OnClick() {
    // A click on a checked grouped button keeps it checked; it never toggles off.
    if (!group_.empty()) {
        if (!check_) {
            check_ = 1;
            ResetGroupCheck();
            UpdateControl(0, 0);
        }
    }
    SendMessageW(MN_CLICKED, 0, 0);
}

void CIconButton::OnHoverChanged() {
    if (tips_.empty()) {
        return;
    }
    if (state_ == 1) {
        // The bubble is anchored at the right edge, halfway down.
        ShowSpeechBubble(*this, tips_, CPoint(rect_.right, rect_.top + rect_.Height() / 2), 1);
    } else {
        HideSpeechBubble(*this);
    }
}

int CIconButton::ShownState() const {
    // Disabled shows frame 3; checked or held down shows frame 2; otherwise the hover state is
    // shown.
    if (!enabled_) {
        return 3;
    }
    return check_ || down_ ? 2 : state_;
}

void CIconButton::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    if (!GetUpdate() && BeginStateMemDC(dc, 4)) {
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        // With a 16-pixel icon the text starts at 8 + 16 + 6 = 30; without an icon it starts at 8.
        // The text width leaves an 8-pixel margin on the right.
        const int textLeft = kIconLeft + (icon_ != nullptr ? iconFrame_.cx + kTitleGap : 0);
        const TextLayout& title = text_.Get(
            g, title_, ControlTextFont(*this),
            RectF(static_cast<float>(textLeft), 0, static_cast<float>(w - textLeft - kIconLeft),
                  static_cast<float>(h)),
            MakeStringFormat(kSingleLineFormat, StringAlignmentNear, StringAlignmentCenter));
        for (int i = 0; i < 4; ++i) {
            // Clipping to each frame keeps the nine-grid and the title from spilling into
            // neighbouring frames.
            g.SetClip(CRect(i * w, 0, (i + 1) * w, h));
            const CRect frame = StripFrame(image_, GetImageSize(), i);
            if (!frame.IsRectEmpty()) {
                DrawFrameNineGrid(g, manager_, image_, frame, CRect(i * w, 0, (i + 1) * w, h),
                                  kCorner);
            }
            const CRect icon = StripFrame(icon_, iconFrame_, i);
            if (!icon.IsRectEmpty()) {
                g.DrawImage(icon_,
                            CRect(CPoint(i * w + kIconLeft, (h - iconFrame_.cy) / 2), iconFrame_),
                            icon);
            }
            // The title is laid out once at x 0 and drawn shifted to each frame; frame 3, the
            // disabled look, uses grey.
            g.DrawTextLayout(title, i == 3 ? Color(0xFE808080) : textColor_,
                             PointF(static_cast<float>(i * w), 0));
        }
    }
    CopyMemDC(dc, ShownState() * w);
}

LUMOUI_REGISTER_CONTROL(CIconButton)

}  // namespace LumoUI
