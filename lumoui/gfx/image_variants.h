// Image files for a display scale. Above scale 1 an image is taken from its variant drawn
// at twice the size, `name@2x.png` beside `name.png`, whose pixels hold the same picture at
// double density (drawn downscaled with a good filter between 1 and 2). An image without such
// a variant falls back to the 1x file, resampled with a good filter where it is drawn; each
// fallback is logged (DebugLog) and recorded, so that tests can see none happens.
#pragma once

#include <memory>
#include <vector>

#include "lumoui/base/cstring.h"
#include "lumoui/base/lumoui_export.h"
#include "lumoui/gfx/image.h"

namespace LumoUI {

// The scale the double-density variants are made for.
constexpr double kImageVariantScale = 2.0;

// "dir/name@2x.ext" for "dir/name.ext" (the suffix goes last when the name has no extension).
LUMOUI_API CString ImageVariantPath(const CString& path);

// Decodes the image for drawing at `scale`: its @2x variant when the scale is above 1 and the
// variant exists (frames of scale 2, the logical size half the pixel size), else the file
// itself (frames of scale 1). None when neither can be decoded.
LUMOUI_API std::unique_ptr<Image> LoadImageForScale(const CString& path, double scale);

// The files drawn through the fallback since the last clearing, in order, each once.
LUMOUI_API std::vector<CString> ImageFallbacks();
LUMOUI_API void ClearImageFallbacks();

}  // namespace LumoUI
