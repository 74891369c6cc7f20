/*
 * Draws each image of the table with the painter its spec names and writes it in the format its
 * arrangement calls for. RenderImage gives every frame, or every icon size, a surface of its own,
 * clipped to that frame and flushed. WriteImage then encodes those surfaces. Animations become a
 * palette GIF built from coverage alone, icons become an ICO of PNGs, and strips and stacks are
 * joined into one PNG. Paths for scales other than 1 get an @Nx suffix from VariantName, and every
 * writer creates the parent folders before it writes.
 */
#include "skin_renderer.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "gif_writer.h"
#include "ico_writer.h"
#include "painters.h"

namespace {

// The painter receives the frame index, the spec's frame count, the size and spec.arg, so one
// painter can draw every frame of an image.
SurfacePtr RenderFrame(const ImageSpec& spec, int index, int width, int height, double scale) {
    SurfacePtr surface = NewImage(width, height, scale);
    ContextPtr cr = NewContext(surface.get());
    Frame frame{index, spec.frames, width, height, spec.arg};
    // The clip keeps the painter's drawing inside this frame's rectangle.
    cairo_rectangle(cr.get(), 0, 0, width, height);
    cairo_clip(cr.get());
    (*FindPainter(spec.painter))(cr.get(), frame);
    // Cairo requires a flush before pixel data is read directly, as EncodeAnimation does.
    cairo_surface_flush(surface.get());
    return surface;
}

// The frames side by side (strip) or one below the other (stack) in one surface.
SurfacePtr JoinFrames(const RenderedImage& image) {
    const ImageSpec& spec = *image.spec;
    SurfacePtr joined = NewImage(spec.Width(), spec.Height(), image.scale);
    ContextPtr cr = NewContext(joined.get());
    for (size_t i = 0; i < image.frames.size(); ++i) {
        const bool stacked = spec.arrangement == Arrangement::kStack;
        // Frame i goes i frame sizes along: in a strip of 16-wide frames, frame 2 lands at x = 32.
        const double x = stacked ? 0 : static_cast<double>(i) * spec.frame_width;
        const double y = stacked ? static_cast<double>(i) * spec.frame_height : 0;
        cairo_set_source_surface(cr.get(), image.frames[i].get(), x, y);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(joined.get());
    return joined;
}

// Animation frames carry coverage only; the GIF shows it as a ramp from the wait dialog's
// background to the accent colour.
std::string EncodeAnimation(const RenderedImage& image) {
    GifAnimation gif;
    // The GIF size comes from the first frame, so the image needs at least one frame and all
    // frames of the same size.
    gif.width = cairo_image_surface_get_width(image.frames.front().get());
    gif.height = cairo_image_surface_get_height(image.frames.front().get());
    // Index i lies i/255 of the way from the wait background to the accent: 0 is the background,
    // 255 the accent. Adding 0.5 rounds each channel to the nearest byte.
    for (int i = 0; i < 256; ++i) {
        const Rgb c = Mix(theme::kWaitBackground, theme::kAccent, i / 255.0);
        gif.palette[i] = {static_cast<uint8_t>(c.r * 255 + 0.5),
                          static_cast<uint8_t>(c.g * 255 + 0.5),
                          static_cast<uint8_t>(c.b * 255 + 0.5)};
    }
    for (const SurfacePtr& frame : image.frames) {
        const unsigned char* data = cairo_image_surface_get_data(frame.get());
        const int stride = cairo_image_surface_get_stride(frame.get());
        std::vector<uint8_t> pixels;
        pixels.reserve(static_cast<size_t>(gif.width) * gif.height);
        for (int y = 0; y < gif.height; ++y) {
            // Rows are stepped by the stride, which can exceed width * 4.
            const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            for (int x = 0; x < gif.width; ++x) {
                // In cairo's 32-bit pixels alpha is the top byte, so a pixel with coverage 128
                // maps to palette index 128, about halfway along the ramp.
                pixels.push_back(static_cast<uint8_t>(row[x] >> 24));
            }
        }
        gif.frames.push_back(std::move(pixels));
    }
    return EncodeGif(gif);
}

std::string EncodeIcon(const RenderedImage& image) {
    std::vector<IconImage> icons;
    for (const SurfacePtr& frame : image.frames) {
        // Each size is stored as PNG bytes, keyed by its width.
        icons.push_back({cairo_image_surface_get_width(frame.get()), PngBytes(frame.get())});
    }
    return EncodeIco(icons);
}

}  // namespace

RenderedImage RenderImage(const ImageSpec& spec, double scale) {
    RenderedImage image;
    image.spec = &spec;
    image.scale = scale;
    // Icons are drawn once per size, square and always as frame 0.
    if (spec.arrangement == Arrangement::kIcon) {
        for (const int size : spec.IconSizes()) {
            image.frames.push_back(RenderFrame(spec, 0, size, size, scale));
        }
        return image;
    }
    for (int i = 0; i < spec.frames; ++i) {
        image.frames.push_back(RenderFrame(spec, i, spec.frame_width, spec.frame_height, scale));
    }
    return image;
}

std::string VariantName(const std::string& name, double scale) {
    if (scale == 1.0) {
        return name;
    }
    const std::string suffix = "@" + std::to_string(static_cast<int>(scale)) + "x";
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name + suffix;
    }
    return name.substr(0, dot) + suffix + name.substr(dot);
}

namespace {

void MakeFolderOf(const std::string& path) {
    std::error_code error;
    // Errors are dropped here. A folder that cannot be made shows up as a failed write afterwards.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
}

}  // namespace

bool WritePngFile(cairo_surface_t* surface, const std::string& path) {
    MakeFolderOf(path);
    return WritePng(surface, path);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    MakeFolderOf(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The stream's failure state persists, so this one check reports a failed open as well as a
    // failed write.
    if (!out.flush()) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    return true;
}

bool WriteIconThemeImages(const RenderedImage& image, const std::string& theme) {
    std::string name = std::filesystem::path(image.spec->name).stem().string();
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    bool ok = true;
    for (const SurfacePtr& frame : image.frames) {
        const std::string size = std::to_string(cairo_image_surface_get_width(frame.get()));
        // The write comes before `&& ok`, so every size is still attempted after an earlier one
        // fails.
        ok =
            WritePngFile(frame.get(), theme + "/" + size + "x" + size + "/apps/" + name + ".png") &&
            ok;
    }
    return ok;
}

bool WriteImage(const RenderedImage& image, const std::string& folder) {
    const std::string path = folder + "/" + VariantName(image.spec->name, image.scale);
    switch (image.spec->arrangement) {
        case Arrangement::kAnimation:
            return WriteFile(path, EncodeAnimation(image));
        case Arrangement::kIcon:
            return WriteFile(path, EncodeIcon(image));
        // Strips, stacks and any other arrangement are joined into a single PNG.
        default:
            return WritePngFile(JoinFrames(image).get(), path);
    }
}
