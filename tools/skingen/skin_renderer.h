// Drawing the images of the image table and writing them in their file formats.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "image_table.h"

// One image drawn: a surface per frame (strips, stacks, animations) or per size (icons), at a
// scale (2: the double-density variant, same layout, twice the pixels each way).
struct RenderedImage {
    const ImageSpec* spec = nullptr;
    std::vector<SurfacePtr> frames;
    double scale = 1.0;
};

RenderedImage RenderImage(const ImageSpec& spec, double scale = 1.0);

// "name@2x.png" for "name.png" at scale 2; the name itself at scale 1.
std::string VariantName(const std::string& name, double scale);

// Writes the image below `folder` under its table name (PNG strip or stack, GIF, ICO), the
// variant name for a scale above 1, making the subfolders it needs; false with a message on
// stderr when it cannot.
bool WriteImage(const RenderedImage& image, const std::string& folder);

// Writes an icon image's sizes into a freedesktop icon theme folder as PNG files,
// <theme>/<size>x<size>/apps/<name>.png, where name is the table name's stem in lower case
// ("Brimlow.ico" gives brimlow.png); false with a message on stderr when it cannot.
bool WriteIconThemeImages(const RenderedImage& image, const std::string& theme);

// Write a file, creating its folder first; false with a message on stderr when they cannot.
bool WriteFile(const std::string& path, const std::string& bytes);
bool WritePngFile(cairo_surface_t* surface, const std::string& path);
