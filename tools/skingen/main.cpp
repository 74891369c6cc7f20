// skingen: draws the skin images of the program folder from the image table, and the keyboard
// pictures from the layout files.
//
//   skingen [--images TABLE] [--layouts FOLDER] [--out SKIN_FOLDER] [--sheet SHEET.png]
//           [--icon-theme THEME_FOLDER]
//
// --out writes every image below SKIN_FOLDER (keyboard pictures below its keyboard/ folder),
// each also as its double-density variant "name@2x.png" for high-density screens (icons apart,
// which hold their sizes themselves);
// --sheet writes the review sheet; --icon-theme writes each size of the table's icons as a PNG
// of a freedesktop icon theme (THEME_FOLDER/<size>x<size>/apps/<name>.png), for the desktop. TABLE
// and FOLDER default to the ones in the source tree; an empty FOLDER draws no keyboard pictures.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "image_table.h"
#include "keyboard_picture.h"
#include "layout_reader.h"
#include "review_sheet.h"
#include "skin_renderer.h"

namespace {

struct Options {
    std::string images = SKINGEN_SOURCE_DIR "/tools/skingen/images.tsv";
    std::string layouts = SKINGEN_SOURCE_DIR "/data/layouts";
    std::string out;
    std::string sheet;
    std::string iconTheme;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (flag == "--images") {
            options.images = value;
        } else if (flag == "--layouts") {
            options.layouts = value;
        } else if (flag == "--out") {
            options.out = value;
        } else if (flag == "--sheet") {
            options.sheet = value;
        } else if (flag == "--icon-theme") {
            options.iconTheme = value;
        } else {
            return false;
        }
    }
    return !options.out.empty() || !options.sheet.empty() || !options.iconTheme.empty();
}

struct Picture {
    std::string name;
    SurfacePtr surface;
    SurfacePtr variant;  // at twice the density
};

constexpr double kVariantScale = 2.0;

// The pictures of every layout file in the folder, in file name order.
bool DrawPictures(const std::string& folder, std::vector<Picture>& pictures) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".xml") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        std::cerr << folder << ": " << error.message() << "\n";
        return false;
    }
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& file : files) {
        const auto layout = ReadKeyboardLayout(file.string());
        if (!layout) {
            ok = false;
            continue;
        }
        pictures.push_back({"keyboard/" + layout->image, DrawKeyboardPicture(*layout),
                            DrawKeyboardPicture(*layout, kVariantScale)});
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: skingen [--images TABLE] [--layouts FOLDER] [--out SKIN_FOLDER] "
                     "[--sheet SHEET.png] [--icon-theme THEME_FOLDER]\n";
        return 2;
    }
    const auto specs = ReadImageTable(options.images);
    if (!specs) {
        return 1;
    }
    std::vector<RenderedImage> images;
    for (const ImageSpec& spec : *specs) {
        images.push_back(RenderImage(spec));
    }
    std::vector<Picture> pictures;
    // An empty layouts folder draws no keyboard pictures (the toolkit's own images).
    bool ok = options.layouts.empty() || DrawPictures(options.layouts, pictures);
    if (!options.out.empty()) {
        for (const RenderedImage& image : images) {
            ok = WriteImage(image, options.out) && ok;
            if (image.spec->arrangement != Arrangement::kIcon) {
                ok = WriteImage(RenderImage(*image.spec, kVariantScale), options.out) && ok;
            }
        }
        for (const Picture& picture : pictures) {
            ok = WritePngFile(picture.surface.get(), options.out + "/" + picture.name) && ok;
            ok = WritePngFile(picture.variant.get(),
                              options.out + "/" + VariantName(picture.name, kVariantScale)) &&
                 ok;
        }
    }
    if (!options.iconTheme.empty()) {
        for (const RenderedImage& image : images) {
            if (image.spec->arrangement == Arrangement::kIcon) {
                ok = WriteIconThemeImages(image, options.iconTheme) && ok;
            }
        }
    }
    if (!options.sheet.empty()) {
        std::vector<NamedPicture> named;
        for (const Picture& picture : pictures) {
            named.push_back({picture.name, picture.surface.get()});
        }
        ok = WritePngFile(DrawReviewSheet(images, named).get(), options.sheet) && ok;
    }
    return ok ? 0 : 1;
}
