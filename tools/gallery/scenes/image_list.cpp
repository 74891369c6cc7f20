// Image lists: every frame of strips of icons at their own size, and drawn at a set size.
#include <memory>

#include "lumoui/core/m_image_list.h"
#include "lumoui/gfx/graphics.h"
#include "scene.h"

namespace {

using namespace LumoUI;

// Draws every frame of every image of a list in a row per image, `pitch` pixels apart.
class ImageListView : public MControl {
public:
    ImageListView(MObject* parent, UINT id, CRect rect, const MImageList& list, int pitch)
        : MControl(parent, id, rect, 1, 1, 0), list_(list), pitch_(pitch) {}

    void DrawControl(HDC& dc, CRect) override {
        if (!GetUpdate() && BeginMemDC(dc)) {
            Graphics graphics(MemDC());
            for (int index = 0; index < list_.GetImageCount(); ++index) {
                for (int frame = 0; frame < list_.GetImage(index)->count; ++frame) {
                    list_.DrawItemIcon(graphics, index, frame * pitch_, index * pitch_, frame);
                }
            }
        }
        CopyMemDC(dc);
    }

private:
    const MImageList& list_;
    int pitch_;
};

}  // namespace

GALLERY_SCENE(image_list, 560, 310) {
    const gallery::Grid grid =
        scene.Columns({L"Own size (frames 0-3)", L"Drawn at 20 x 20"}, 240, 230);
    const wchar_t* const tabs[] = {L"icon/tab_home.png", L"icon/tab_customkey.png",
                                   L"icon/tab_macro.png", L"icon/tab_light.png",
                                   L"icon/tab_config.png"};
    for (int column = 0; column < 2; ++column) {
        auto* list = scene.Keep(std::make_unique<MImageList>());
        for (UINT id = 0; id < 5; ++id) {
            if (list->AddImage(tabs[id], 4, id) < 0) {
                scene.Problem("no image " + std::to_string(id) + " for the list");
            }
        }
        if (column == 1) {
            list->SetDrawImgSize(CSize(20, 20));
        }
        scene.Adopt(std::make_unique<ImageListView>(&scene, scene.TakeId(), grid.Cell(column, 0),
                                                    *list, column == 0 ? 44 : 28));
    }
}
