/*
 * Caches decoded images in three maps: by file path, by program resource ID and by toolkit
 * resource ID. It also caches prepared nine-grid bitmaps keyed by image, frame, size and margins.
 * One mutex guards every map, and loading and drawing happen while it is held, so two requests for
 * one key never decode twice.
 */
#include "lumoui/core/image_cache.h"

#include <algorithm>

#include "lumoui/core/m_render.h"
#include "lumoui/core/module_resources.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

template <typename Key>
const ImgResInfo* ImageCache::FindIn(std::map<Key, std::unique_ptr<ImgResInfo>>& map,
                                     const Key& key, const CString& name, int count,
                                     const std::function<std::unique_ptr<Image>()>& load) {
    std::lock_guard guard(lock_);
    if (auto it = map.find(key); it != map.end()) {
        return it->second.get();
    }
    std::unique_ptr<Image> image = load();
    if (image == nullptr) {
        return nullptr;
    }
    auto info = std::make_unique<ImgResInfo>();
    // Count 4 on a 301-pixel image gives frames of 75 pixels; the remainder is dropped.
    info->count = std::max(1, count);  // a count below 1 would divide by zero
    info->frameWidth = image->GetWidth() / info->count;
    info->height = image->GetHeight();
    info->key = name;
    info->image = std::move(image);
    return map.emplace(key, std::move(info)).first->second.get();
}

const ImgResInfo* ImageCache::Find(const CString& folder, const CString& path, int count) {
    // The folder is not part of the key: the same path under another folder returns the first
    // record.
    return FindIn(byPath_, path, path, count,
                  [&] { return MRender::LoadImageFromFile(folder + path); });
}

const ImgResInfo* ImageCache::FindResource(UINT id, const CString& type, int count,
                                           bool fromProgram, HINSTANCE module) {
    // The name recorded is the identifier in decimal, so 105 is recorded as "105".
    return FindIn(fromProgram ? byProgramId_ : byToolkitId_, id, std::to_wstring(id), count,
                  [&] { return MRender::LoadImageFromIDResource(id, type, module); });
}

std::shared_ptr<const Bitmap> ImageCache::FindNineGrid(const Image* image, const CRect& frame,
                                                       CSize size, const NineGridMargins& m) {
    if (image == nullptr || frame.IsRectEmpty() || size.cx <= 0 || size.cy <= 0) {
        return nullptr;
    }
    const NineGridKey key{image,
                          {frame.left, frame.top, frame.right, frame.bottom},
                          {size.cx, size.cy},
                          {m.left, m.top, m.right, m.bottom}};
    std::lock_guard guard(lock_);
    if (auto it = nineGrids_.find(key); it != nineGrids_.end()) {
        return it->second;
    }
    auto drawn = std::make_shared<Bitmap>(size.cx, size.cy);
    // A bitmap that could not be made is returned as none and is not stored.
    if (drawn->IsEmpty()) {
        return nullptr;
    }
    {
        Graphics graphics(*drawn);
        DrawNineGrid(graphics, image, CRect(CPoint(0, 0), size), frame, m);
    }
    // At 256 stored drawings, the whole collection is dropped before the new one goes in. Callers
    // keep their drawings alive through the shared pointer.
    if (nineGrids_.size() >= kMaxNineGrids) {
        nineGrids_.clear();
    }
    nineGrids_.emplace(key, drawn);
    return drawn;
}

void ImageCache::Clear() {
    std::lock_guard guard(lock_);
    nineGrids_.clear();
    byPath_.clear();
    byProgramId_.clear();
    byToolkitId_.clear();
}

}  // namespace LumoUI
