// The tray icon's pictures, read from the program's icon file: a Windows icon container whose
// images are PNG files.
#pragma once

#include <string_view>
#include <vector>

#include "lumoui/base/cstring.h"
#include "os/status_notifier_item.h"

// The pictures of the icon in `bytes` up to `maxSize` pixels square, in the file's order;
// entries that are not PNG images or lie outside the data are skipped.
std::vector<TrayPixmap> DecodeIconPixmaps(std::string_view bytes, int maxSize = 64);
// The same for the file at `path`; none when it cannot be read.
std::vector<TrayPixmap> LoadIconPixmaps(const CString& path, int maxSize = 64);
