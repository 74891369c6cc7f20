// The gallery's scenes: one per control family, each a window of its own laid out by a small
// function in a file of its own below scenes/. A scene registers itself where it is written:
//
//     // scenes/check_buttons.cpp
//     #include "scene.h"
//
//     GALLERY_SCENE(check_buttons, 520, 300) {
//         const gallery::Grid grid = scene.Columns({"Normal", "Hover", "Checked"}, 150, 40);
//         auto* normal = scene.Add<LumoUI::MControlFont>(L"CCheckButton", grid.Cell(0, 0),
//         L"Sound"); auto* hovered = scene.Add<LumoUI::MControlFont>(L"CCheckButton", grid.Cell(1,
//         0), L"Sound"); scene.Hover(hovered);
//         ...
//     }
//
// `gallery --out DIR` renders every scene headless into DIR/<name>.png: the scene window as
// the screen shows it, with the pop-up windows the scene opened over it.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "lumoui/core/m_dialog.h"

namespace gallery {

class SceneWindow;

struct SceneInfo {
    std::string name;  // the picture's file name without ".png"; letters, digits, '_'
    int width = 0;
    int height = 0;
    void (*build)(SceneWindow& scene) = nullptr;
};

// Adds a scene; false for a name that is taken (the first stays).
bool RegisterScene(const SceneInfo& info);
// Every registered scene, by name.
std::vector<SceneInfo> AllScenes();

// Cells of equal size in columns and rows from `origin`, `gap` apart.
struct Grid {
    CPoint origin;
    CSize cell;
    CSize gap;

    CRect Cell(int column, int row) const;
    // The top-left of a cell, moved by (dx, dy).
    CPoint At(int column, int row, int dx = 0, int dy = 0) const;
};

// The window a scene builds its controls in: a dialog on the program's background skin with
// the scene's name as its heading. The helpers below are all a scene needs; anything else of
// the toolkit can be used directly.
class SceneWindow : public LumoUI::MDialog {
public:
    // Where the first cell of a scene goes: below the heading.
    static constexpr int kMargin = 20;
    static constexpr int kContentTop = 48;

    explicit SceneWindow(const SceneInfo& info);
    ~SceneWindow() override;

    // Creates the window at `topLeft` on the screen and builds the scene in it.
    bool Open(CPoint topLeft);
    // Runs what the scene left for after the window was shown (pop-ups, poses).
    void RunAfterShow();
    const SceneInfo& Info() const { return info_; }
    // Problems met while building (a control class the factory does not make ...).
    const std::vector<std::string>& Problems() const { return problems_; }

    // --- building ---
    // A control of the window made by class name through the factory, with the next free
    // identifier; none (and a problem noted) when the factory does not make that class or
    // it is not a T.
    template <typename T = LumoUI::MControl>
    T* Add(const wchar_t* className, CRect rect, const wchar_t* text = L"", int visible = 1,
           int enabled = 1) {
        LumoUI::MControl* made = MakeControl(className, rect, text, visible, enabled);
        T* typed = dynamic_cast<T*>(made);
        if (made != nullptr && typed == nullptr) {
            Problem("the factory's " + Narrow(className) + " is not of the expected class");
        }
        return typed;
    }
    // A control the scene made itself (one the factory does not make, or a helper of the
    // gallery), given to the window.
    template <typename T>
    T* Adopt(std::unique_ptr<T> control) {
        T* raw = control.get();
        GetPaintManager().AddControl(std::move(control));
        return raw;
    }
    // An object the scene keeps for as long as its window lives (an image list, a window of
    // the scene's own); destroyed after the window.
    template <typename T>
    T* Keep(std::unique_ptr<T> object) {
        T* raw = object.get();
        kept_.push_back(std::shared_ptr<void>(std::move(object)));
        return raw;
    }
    // A grey label, left-aligned and vertically centred in `rect` (single line).
    LumoUI::MControl* Caption(CRect rect, const wchar_t* text, int size = 12);
    // Captions over columns from the left margin below the heading, each `width` wide; the
    // grid of cells under them (`cellHeight` high rows, 16 pixels apart).
    Grid Columns(std::initializer_list<const wchar_t*> titles, int width, int cellHeight,
                 int rowGap = 16);
    // A fresh control identifier, for controls the scene makes itself.
    UINT TakeId() { return nextId_++; }
    void Problem(const std::string& what) { problems_.push_back(info_.name + ": " + what); }

    // --- posing states ---
    // The mouse rests on the control at `pt` (its centre when none): its hover state.
    void Hover(LumoUI::MControl* control);
    void Hover(LumoUI::MControl* control, CPoint pt);
    // The left button held down on it.
    void Press(LumoUI::MControl* control);
    // The control has the window's focus.
    void Focus(LumoUI::MControl* control);
    // Work that needs the shown window (pop-ups placed by screen points): after the window
    // has been shown and painted, in order.
    void AfterShow(std::function<void()> work) { afterShow_.push_back(std::move(work)); }
    // A client point of the scene window on the screen.
    CPoint ToScreen(CPoint client) const;

    // --- LumoUI::MDialog ---
    void InitUI(CRect client) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void PostNcDestroy() override;

    // Called when a scene window opened for trying by hand has gone.
    std::function<void()> onGone;

private:
    LumoUI::MControl* MakeControl(const wchar_t* className, CRect rect, const wchar_t* text,
                                  int visible, int enabled);
    static std::string Narrow(const wchar_t* text);

    SceneInfo info_;
    UINT nextId_ = 100;
    std::vector<std::string> problems_;
    std::vector<std::function<void()>> afterShow_;
    std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace gallery

// Defines and registers the scene `Name` (an identifier; its picture is Name.png) of
// width x height pixels; the body that follows builds it in `scene` (a SceneWindow&).
#define GALLERY_SCENE(Name, width, height)                                        \
    static void BuildScene_##Name(::gallery::SceneWindow& scene);                 \
    namespace {                                                                   \
    [[maybe_unused]] const bool kSceneRegistered_##Name =                         \
        ::gallery::RegisterScene({#Name, (width), (height), &BuildScene_##Name}); \
    }                                                                             \
    static void BuildScene_##Name(::gallery::SceneWindow& scene)
