/*
 * Captures the X11 root window as 32-bit 0x00RRGGBB pixels over its own XCB connection. Open
 * connects and notes whether the server's image byte order differs from this machine's. It then
 * either sets up shrinking on the server through Render, where a bilinear-filtered, scaled picture
 * of the root is composited into a kShrunkWidth by kShrunkHeight pixmap, or requires the root
 * visual itself to hold such pixels. Capture reads the root's size, updates the scale when the
 * size changed and reads either the pixmap or the whole root through ReadPixels. ReadPixels uses a
 * MIT-SHM segment kept between calls when possible, otherwise a plain GetImage. Close frees the
 * server objects, the segment and the connection.
 */
#include "os/x11_screen_capture.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "os/xcb_reply.h"

namespace {

// True when the request was carried out; its error, if any, is consumed.
bool Succeeded(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    // xcb_request_check waits for the request's result. After the free the error pointer is only
    // compared with null, never read.
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    std::free(error);
    return error == nullptr;
}

xcb_screen_t* ScreenOf(const xcb_setup_t* setup, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // Steps to screen `number`; the result is null when the setup lists fewer screens.
    for (int i = 0; it.rem > 0 && i < number; ++i) {
        xcb_screen_next(&it);
    }
    return it.rem > 0 ? it.data : nullptr;
}

// Bits per pixel of pictures of `depth`; 0 when the server has no such format.
int BitsPerPixel(const xcb_setup_t* setup, int depth) {
    // Each pixmap format in the setup pairs a depth with its bits per pixel; an entry {depth 24,
    // bpp 32} makes this return 32 for depth 24.
    xcb_format_iterator_t it = xcb_setup_pixmap_formats_iterator(setup);
    for (; it.rem > 0; xcb_format_next(&it)) {
        if (it.data->depth == depth) {
            return it.data->bits_per_pixel;
        }
    }
    return 0;
}

// A Render format that keeps 8-bit red, green and blue in pixels 0x00RRGGBB.
bool IsPlainRgb(const xcb_render_pictforminfo_t& info) {
    const xcb_render_directformat_t& d = info.direct;
    return info.type == XCB_RENDER_PICT_TYPE_DIRECT && info.depth == 24 && d.red_shift == 16 &&
           d.red_mask == 0xFF && d.green_shift == 8 && d.green_mask == 0xFF && d.blue_shift == 0 &&
           d.blue_mask == 0xFF && d.alpha_mask == 0;
}

xcb_render_fixed_t Fixed(double value) {
    // Render's fixed point is 16.16 and the cast truncates, so 1.5 becomes 98304.
    return static_cast<xcb_render_fixed_t>(value * 65536.0);
}

}  // namespace

X11ScreenCapture::X11ScreenCapture(std::string display, X11CaptureOptions options)
    : display_(std::move(display)), options_(options) {}

X11ScreenCapture::~X11ScreenCapture() {
    Close();
}

// Does nothing while connected. Shrinking is tried first when the options ask for it; only without
// it must the root visual itself be plain RGB, and otherwise Open fails and closes.
bool X11ScreenCapture::Open() {
    if (connection_ != nullptr) {
        return true;
    }
    int screenNumber = 0;
    connection_ = xcb_connect(display_.empty() ? nullptr : display_.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        Close();
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const xcb_screen_t* screen = ScreenOf(setup, screenNumber);
    if (screen == nullptr) {
        Close();
        return false;
    }
    root_ = screen->root;
    const bool serverLittleEndian = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // True when the server orders image bytes unlike this machine, for example a big-endian server
    // and a little-endian client; ReadPixels then reverses each pixel's bytes.
    swapBytes_ = serverLittleEndian != (std::endian::native == std::endian::little);

    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_, &xcb_shm_id);
    // Shared memory is tried only when the options ask for it and the server has MIT-SHM;
    // EnsureSharedMemory may still switch it off later.
    shmOffered_ = options_.sharedMemory && shm != nullptr && shm->present != 0;
    shrinkOnServer_ = options_.shrinkOnServer && SetUpShrinking();
    if (!shrinkOnServer_ && !CheckDirectRootVisual()) {
        Close();
        return false;
    }
    return true;
}

// Needs Render 0.10 or later, a picture format for the root visual, a plain RGB format, and depth
// 24 stored in 32 bits per pixel, so the shrunk pixmap reads back as 0x00RRGGBB words.
bool X11ScreenCapture::SetUpShrinking() {
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(connection_, &xcb_render_id);
    if (render == nullptr || render->present == 0) {
        return false;
    }
    // Transforms, filters and padding at the edges came with Render 0.10.
    auto version = OwnReply(xcb_render_query_version_reply(
        connection_, xcb_render_query_version(connection_, 0, 11), nullptr));
    // The server answers with the version it supports; a failed query gives up too.
    if (!version || (version->major_version == 0 && version->minor_version < 10)) {
        return false;
    }
    auto formats = OwnReply(xcb_render_query_pict_formats_reply(
        connection_, xcb_render_query_pict_formats(connection_), nullptr));
    if (!formats) {
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    xcb_visualid_t rootVisual = 0;
    // The root visual comes from the setup screen whose root is root_.
    for (; screens.rem > 0; xcb_screen_next(&screens)) {
        if (screens.data->root == root_) {
            rootVisual = screens.data->root_visual;
        }
    }
    xcb_render_pictformat_t rootFormat = 0;
    // Searches every screen, depth and visual in Render's answer for the root visual's picture
    // format; 0 remains when none matches.
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem > 0;
         xcb_render_pictscreen_next(&s)) {
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem > 0;
             xcb_render_pictdepth_next(&d)) {
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem > 0;
                 xcb_render_pictvisual_next(&v)) {
                if (v.data->visual == rootVisual) {
                    rootFormat = v.data->format;
                }
            }
        }
    }
    xcb_render_pictformat_t plainFormat = 0;
    const xcb_render_pictforminfo_t* infos = xcb_render_query_pict_formats_formats(formats.get());
    const int count = xcb_render_query_pict_formats_formats_length(formats.get());
    // The first plain RGB format in the list is taken.
    for (int i = 0; i < count && plainFormat == 0; ++i) {
        if (IsPlainRgb(infos[i])) {
            plainFormat = infos[i].id;
        }
    }
    if (rootFormat == 0 || plainFormat == 0 || BitsPerPixel(setup, 24) != 32) {
        return false;
    }

    // The ids are made on the client. All four checked requests are sent before any result is
    // awaited, so their results come back together instead of one wait per request.
    pixmap_ = xcb_generate_id(connection_);
    source_ = xcb_generate_id(connection_);
    target_ = xcb_generate_id(connection_);
    const auto madePixmap =
        xcb_create_pixmap_checked(connection_, 24, pixmap_, root_, kShrunkWidth, kShrunkHeight);
    const auto madeTarget =
        xcb_render_create_picture_checked(connection_, target_, pixmap_, plainFormat, 0, nullptr);
    // The root window with every window on it; its edge pixels repeat outwards, so the
    // filter never blends in black at the screen's edges.
    const uint32_t sourceValues[] = {XCB_RENDER_REPEAT_PAD, XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS};
    const auto madeSource = xcb_render_create_picture_checked(
        connection_, source_, root_, rootFormat,
        XCB_RENDER_CP_REPEAT | XCB_RENDER_CP_SUBWINDOW_MODE, sourceValues);
    // sizeof counts the ending NUL, hence the minus one: the length sent is 8.
    static constexpr char kFilter[] = "bilinear";
    const auto filtered = xcb_render_set_picture_filter_checked(
        connection_, source_, sizeof kFilter - 1, kFilter, 0, nullptr);
    const bool pixmapOk = Succeeded(connection_, madePixmap);
    const bool targetOk = Succeeded(connection_, madeTarget);
    const bool sourceOk = Succeeded(connection_, madeSource);
    const bool filterOk = Succeeded(connection_, filtered);
    // Only the objects that were made are freed, and the ids are zeroed so Close frees nothing
    // more.
    if (!pixmapOk || !targetOk || !sourceOk || !filterOk) {
        if (sourceOk) {
            xcb_render_free_picture(connection_, source_);
        }
        if (targetOk) {
            xcb_render_free_picture(connection_, target_);
        }
        if (pixmapOk) {
            xcb_free_pixmap(connection_, pixmap_);
        }
        source_ = target_ = pixmap_ = 0;
        return false;
    }
    // A zero size makes the first Capture set the scale.
    screenWidth_ = screenHeight_ = 0;
    return true;
}

bool X11ScreenCapture::CheckDirectRootVisual() {
    // Reading the root window as it is needs pixels 0x00RRGGBB of 32 bits.
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    for (auto s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s)) {
        if (s.data->root != root_) {
            continue;
        }
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == s.data->root_visual) {
                    return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                           v.data->blue_mask == 0xFF &&
                           BitsPerPixel(setup, s.data->root_depth) == 32;
                }
            }
        }
    }
    return false;
}

// Fails without a live connection or when the root reports a zero size. The image's pixels point
// into the shared segment or pixels_, which the next Capture or Close may overwrite or free.
bool X11ScreenCapture::Capture(ScreenImage& image) {
    if (connection_ == nullptr || xcb_connection_has_error(connection_) != 0) {
        return false;
    }
    auto geometry = OwnReply(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0) {
        return false;
    }
    if (!shrinkOnServer_) {
        return ReadPixels(root_, geometry->width, geometry->height, image);
    }
    if (geometry->width != screenWidth_ || geometry->height != screenHeight_) {
        // Each pixel of the small picture samples the middle of its part of the screen.
        xcb_render_transform_t scale{};
        // Maps target coordinates to source ones. For example, a 1920-pixel-wide screen and a
        // shrunk width of 480 give 4.0, so each target pixel stands for four source pixels across.
        scale.matrix11 = Fixed(static_cast<double>(geometry->width) / kShrunkWidth);
        scale.matrix22 = Fixed(static_cast<double>(geometry->height) / kShrunkHeight);
        scale.matrix33 = Fixed(1.0);
        // On failure the size is not recorded, so the next call sets the scale again.
        if (!Succeeded(connection_,
                       xcb_render_set_picture_transform_checked(connection_, source_, scale))) {
            return false;
        }
        // Recorded only after success; later captures at the same size skip the request.
        screenWidth_ = geometry->width;
        screenHeight_ = geometry->height;
    }
    // SRC replaces the pixmap's contents outright, and no mask is used.
    const auto shrunk =
        xcb_render_composite_checked(connection_, XCB_RENDER_PICT_OP_SRC, source_, XCB_NONE,
                                     target_, 0, 0, 0, 0, 0, 0, kShrunkWidth, kShrunkHeight);
    const bool read = ReadPixels(pixmap_, kShrunkWidth, kShrunkHeight, image);
    // The picture was read after the shrinking, so its result is known by now.
    return Succeeded(connection_, shrunk) && read;
}

bool X11ScreenCapture::ReadPixels(std::uint32_t drawable, int width, int height,
                                  ScreenImage& image) {
    // Four bytes a pixel: 1920 by 1080 gives 8294400 bytes.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    const std::uint32_t* pixels = nullptr;
    XcbReply<xcb_get_image_reply_t> plain = OwnReply<xcb_get_image_reply_t>(nullptr);
    // A plane mask of ~0u asks for every plane. The pixels arrive in the shared segment, and the
    // reply only confirms the request.
    if (shmOffered_ && EnsureSharedMemory(bytes)) {
        auto reply = OwnReply(xcb_shm_get_image_reply(
            connection_,
            xcb_shm_get_image(connection_, drawable, 0, 0, static_cast<std::uint16_t>(width),
                              static_cast<std::uint16_t>(height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                              segment_, 0),
            nullptr));
        if (!reply) {
            return false;
        }
        pixels = static_cast<const std::uint32_t*>(shmAddress_);
    } else {
        plain = OwnReply(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0,
                                              0, static_cast<std::uint16_t>(width),
                                              static_cast<std::uint16_t>(height), ~0u),
                                nullptr));
        // A plain reply shorter than width times height times 4 bytes is rejected.
        if (!plain || static_cast<size_t>(xcb_get_image_data_length(plain.get())) < bytes) {
            return false;
        }
    }
    // The reply's data is copied: it is freed here, and it need not be aligned for 32 bits.
    if (pixels == nullptr || swapBytes_) {
        // One uint32 per pixel. The copy also gives the image memory that outlives the reply freed
        // at the end of this method.
        pixels_.resize(bytes / 4);
        std::memcpy(
            pixels_.data(),
            pixels != nullptr ? static_cast<const void*>(pixels) : xcb_get_image_data(plain.get()),
            bytes);
        if (swapBytes_) {
            for (std::uint32_t& pixel : pixels_) {
                pixel = __builtin_bswap32(pixel);
            }
        }
        pixels = pixels_.data();
    }
    image.pixels = pixels;
    image.width = width;
    image.height = height;
    // The stride is counted in pixels and equals the width, since rows are packed.
    image.stride = width;
    return true;
}

bool X11ScreenCapture::EnsureSharedMemory(size_t bytes) {
    // An attached segment that is large enough is reused. Otherwise it is released and one of
    // exactly `bytes` is made, so the segment only grows.
    if (shmAddress_ != nullptr && shmSize_ >= bytes) {
        return true;
    }
    ReleaseSharedMemory();
    // Mode 0600 limits the segment to this user. Each failure below switches shmOffered_ off, so
    // later captures go straight to GetImage.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        shmOffered_ = false;
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        shmOffered_ = false;
        return false;
    }
    // The server attaches the segment writable (read_only 0), because GetImage writes the pixels
    // into it.
    segment_ = xcb_generate_id(connection_);
    const bool attached =
        Succeeded(connection_, xcb_shm_attach_checked(connection_, segment_, id, 0));
    // Marked for removal now: it goes away once both sides have let go of it.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        // A server on another machine cannot share memory with us.
        shmdt(address);
        segment_ = 0;
        shmOffered_ = false;
        return false;
    }
    shmAddress_ = address;
    shmSize_ = bytes;
    return true;
}

// The detach is sent and flushed before this side lets go with shmdt.
void X11ScreenCapture::ReleaseSharedMemory() {
    if (shmAddress_ == nullptr) {
        return;
    }
    if (connection_ != nullptr) {
        xcb_shm_detach(connection_, segment_);
        xcb_flush(connection_);
    }
    shmdt(shmAddress_);
    shmAddress_ = nullptr;
    shmSize_ = 0;
    segment_ = 0;
}

// Frees are sent only over a healthy connection. The pictures and pixmap exist only when source_
// is nonzero, which is true only after shrinking was set up. All state is reset afterwards so Open
// can run again.
void X11ScreenCapture::Close() {
    if (connection_ == nullptr) {
        return;
    }
    ReleaseSharedMemory();
    if (xcb_connection_has_error(connection_) == 0) {
        if (source_ != 0) {
            xcb_render_free_picture(connection_, source_);
            xcb_render_free_picture(connection_, target_);
            xcb_free_pixmap(connection_, pixmap_);
        }
        xcb_flush(connection_);
    }
    xcb_disconnect(connection_);
    connection_ = nullptr;
    source_ = target_ = pixmap_ = 0;
    shrinkOnServer_ = false;
    shmOffered_ = false;
    screenWidth_ = screenHeight_ = 0;
}
