/*
 * Draws a label into a memory bitmap that is rebuilt only when the control is marked stale and is
 * otherwise just copied to the target. The setters either clear the update flag directly through
 * MarkStale or call UpdateControl. ChangeMark handles every mark and title change, so nothing
 * repaints when the values already match. At draw time the label takes one of two paths: the
 * marked path, which lays out three pieces on one line, or the whole-title path, which wraps and
 * aligns.
 */
#include "lumoui/controls/m_text.h"

#include <algorithm>

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"

namespace LumoUI {

MText::MText(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible)
    : MControlFont(parent, id, rect, title, visible, 0, 1) {}

LRESULT MText::OnBaseMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    return MControlFont::OnBaseMessage(id, code, wparam, lparam);
}

LRESULT MText::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    return MControlFont::OnMessage(id, code, wparam, lparam);
}

void MText::SetControlRect(CRect rect) {
    // Only a new size clears the bitmap; a pure move keeps the one already drawn.
    if (rect.Size() != rect_.Size()) {
        MarkStale();
    }
    MControlFont::SetControlRect(rect);
}

int MText::OnControlScroll(int, UINT, CPoint) {
    return 1;
}

void MText::EnableTextBack(int on, Color color) {
    // Normalised so that, say, 5 and 1 both count as on and compare equal to the stored flag.
    on = on != 0 ? 1 : 0;
    if (on == back_) {
        return;
    }
    back_ = on;
    backColor_ = color;
    UpdateControl(1, 0);
}

void MText::EnableShadow(int on) {
    shadow_ = on != 0 ? 1 : 0;
    MarkStale();
}

void MText::EnableMultiLine(int on) {
    multiLine_ = on != 0 ? 1 : 0;
    MarkStale();
}

void MText::EnableVCenter(int on) {
    vCenter_ = on != 0 ? 1 : 0;
    MarkStale();
}

bool MText::ChangeMark(const wchar_t* title, const wchar_t* mark, const Color* color, int start) {
    bool changed = false;
    if (title != nullptr && title_ != title) {
        title_ = title;
        changed = true;
    }
    // A null mark becomes empty, so SetMarkText(nullptr) clears the mark, while a null title keeps
    // the current one.
    const wchar_t* newMark = mark != nullptr ? mark : L"";
    if (mark_ != newMark) {
        mark_ = newMark;
        changed = true;
    }
    if (color != nullptr && !(*color == markColor_)) {
        markColor_ = *color;
        changed = true;
    }
    if (start != markStart_) {
        markStart_ = start;
        changed = true;
    }
    if (changed) {
        UpdateControl(1, 0);
    }
    return changed;
}

void MText::SetMarkText(const wchar_t* mark) {
    ChangeMark(nullptr, mark, nullptr, markStart_);
}

void MText::SetMarkText(const wchar_t* mark, Color color, int start) {
    ChangeMark(nullptr, mark, &color, start);
}

void MText::SetMarkText(const wchar_t* title, const wchar_t* mark, Color color, int start) {
    ChangeMark(title != nullptr ? title : L"", mark, &color, start);
}

void MText::SetTitleMarkText(const wchar_t* title, const wchar_t* mark, int start) {
    ChangeMark(title != nullptr ? title : L"", mark, nullptr, start);
}

void MText::DrawControl(HDC& dc, CRect) {
    // Nothing is laid out while the cached bitmap is current; the copy below still runs.
    if (!GetUpdate() && BeginMemDC(dc)) {
        const int w = rect_.Width();
        const int h = rect_.Height();
        Graphics g(MemDC());
        if (back_) {
            g.Clear(backColor_);
        }
        g.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        float start = 0;
        const CSize frameSize = GetImageSize();
        const CRect frame = StripFrame(image_, frameSize, 0);
        if (!frame.IsRectEmpty()) {
            g.DrawImage(image_, CRect(CPoint(0, (h - frameSize.cy) / 2), frameSize), frame);
            // Text starts 5 px past the icon, e.g. a 16 px frame puts it at x = 21.
            start = static_cast<float>(frameSize.cx + 5);
        }
        const Font font = ControlTextFont(*this);
        // An empty mark or a negative start turns marking off; e.g. in title "Speed 10" with mark
        // "10", start 0 finds it at 6 and start 7 finds nothing.
        const size_t at = mark_.empty() || markStart_ < 0
                              ? CString::npos
                              : title_.find(mark_, static_cast<size_t>(markStart_));
        if (at != CString::npos) {
            DrawMarked(g, font, start, at);
        } else {
            // Vertical centring is honoured only for wrapped text; otherwise the control's own
            // vertical alignment applies.
            StringFormat format = MakeStringFormat(
                multiLine_ ? kMultiLineFormat : kSingleLineFormat, HorizontalAlignment(hAlign_),
                multiLine_ && vCenter_ ? StringAlignmentCenter : VerticalAlignment(vAlign_));
            const TextLayout& text =
                whole_.Get(g, multiLine_ ? VisiblePart(w, h) : title_, font,
                           RectF(start, 0, w - start, static_cast<float>(h)), format);
            if (shadow_) {
                g.DrawTextLayout(text, shadowColor_, PointF(1, 1));
            }
            g.DrawTextLayout(text, textColor_);
        }
    }
    CopyMemDC(dc);
}

// Wrapping costs the text engine time for every line, also those below the label's bottom:
// a wrapped title is laid out only as far as the label can show it, every character taking at
// least a pixel and every line at least the font's size.
CString MText::VisiblePart(int width, int height) const {
    // E.g. height 40 and font size 12 give 40 / 12 + 2 = 5 lines, and width 100 gives at most 101
    // * 5 = 505 characters; a zero font size counts as 1.
    const size_t lines = static_cast<size_t>(height / std::max(fontSize_, 1) + 2);
    const size_t most = static_cast<size_t>(std::max(width, 0) + 1) * lines;
    return title_.size() > most ? title_.substr(0, most) : title_;
}

// The title in three pieces on the top line: before the mark, the mark in its colour, the
// rest; each starts after the widths of those before it and a small gap.
void MText::DrawMarked(Graphics& g, const Font& font, float start, size_t at) {
    const CString parts[3] = {title_.substr(0, at), mark_, title_.substr(at + mark_.size())};
    const TextLayout* laid[3];
    for (int i = 0; i < 3; ++i) {
        // Each piece is laid out with an empty box and a default format, so the marked path never
        // wraps or aligns.
        laid[i] = &pieces_[i].Get(g, parts[i], font, RectF(), StringFormat());
    }
    const float first = laid[0]->GetBox().Width;
    const float second = laid[1]->GetBox().Width;
    // A 2 px gap follows each of the first two pieces: with start 0 and widths 30 and 12 the
    // origins are 0, 32 and 46.
    const PointF origins[3] = {PointF(start, 0), PointF(start + first + 2, 0),
                               PointF(start + first + second + 4, 0)};
    if (shadow_) {
        for (int i = 0; i < 2; ++i) {
            g.DrawTextLayout(*laid[i], shadowColor_, PointF(origins[i].X + 1, origins[i].Y + 1));
        }
    }
    const Color colors[3] = {textColor_, markColor_, textColor_};
    for (int i = 0; i < 3; ++i) {
        g.DrawTextLayout(*laid[i], colors[i], origins[i]);
    }
}

LUMOUI_REGISTER_CONTROL(MText)

}  // namespace LumoUI
