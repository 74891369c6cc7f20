/*
 * Makes Cairo ARGB32 images at a device scale, writes them out as PNG files or PNG bytes, and
 * draws rounded paths and bordered boxes on them. Painters draw in unscaled coordinates, and the
 * surface's device scale maps those to pixels.
 */
#include "canvas.h"

#include <cmath>
#include <iostream>

SurfacePtr NewImage(int width, int height, double scale) {
    // The pixel size is rounded, so a width of 33 at scale 1.5 gives 49.5, which becomes 50
    // pixels.
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                  static_cast<int>(std::lround(width * scale)),
                                                  static_cast<int>(std::lround(height * scale))));
    cairo_surface_set_device_scale(surface.get(), scale, scale);
    return surface;
}

double ImageScale(cairo_surface_t* surface) {
    double x = 1.0;
    double y = 1.0;
    cairo_surface_get_device_scale(surface, &x, &y);
    // Only the x scale is read; NewImage sets both axes to the same value.
    return x;
}

ContextPtr NewContext(cairo_surface_t* surface) {
    return ContextPtr(cairo_create(surface));
}

bool WritePng(cairo_surface_t* surface, const std::string& path) {
    // Flushing first makes drawing still pending on the surface reach its pixels before they are
    // encoded.
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::cerr << path << ": " << cairo_status_to_string(status) << "\n";
        return false;
    }
    return true;
}

std::string PngBytes(cairo_surface_t* surface) {
    std::string bytes;
    cairo_surface_flush(surface);
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

void SetColor(cairo_t* cr, Rgb color, double alpha) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The radius is capped at half the shorter side so the corner arcs never overlap: w=40, h=10,
    // radius 8 gives 5.
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Box(cairo_t* cr, int x, int y, int w, int h, double radius, Rgb fill, Rgb border,
         double fill_alpha, double border_alpha) {
    RoundedRect(cr, x, y, w, h, radius);
    SetColor(cr, fill, fill_alpha);
    cairo_fill(cr);
    if (border_alpha >= 0) {
        // The path is inset by half a pixel so the one-pixel stroke covers whole pixels just
        // inside the fill. The radius shrinks by the same half pixel to follow the fill's corner.
        RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, std::max(0.0, radius - 0.5));
        cairo_set_line_width(cr, 1);
        SetColor(cr, border, border_alpha);
        cairo_stroke(cr);
    }
}
