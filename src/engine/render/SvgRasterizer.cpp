#include "engine/render/SvgRasterizer.h"

#include <librsvg/rsvg.h>

#include "engine/render/PixelFormat.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {
namespace {
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Handle Parse(std::string_view svg, std::string& error) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!h) {
        error = err ? err->message : "not an SVG picture";
        if (err) g_error_free(err);
        return nullptr;
    }
    return Handle(h);
}

Vec2 SizeOf(RsvgHandle* h) {
    gdouble w = 0, hh = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh) && w > 0 && hh > 0)
        return {static_cast<float>(w), static_cast<float>(hh)};
    RsvgRectangle ink{}, logical{};
    if (rsvg_handle_get_geometry_for_layer(h, nullptr, nullptr, &ink, &logical, nullptr))
        return {static_cast<float>(logical.width), static_cast<float>(logical.height)};
    return {100, 100};
}
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
}  // namespace

bool SvgRasterizer::IntrinsicSize(std::string_view svg, Vec2& size, std::string& error) {
    Handle h = Parse(svg, error);
    if (!h) return false;
    const Vec2 declared = SizeOf(h.get());
    if (!(declared.x <= kMaxSide && declared.y <= kMaxSide)) {  // NaN fails too
        error = "declares a size of " + Number(declared.x) + " x " + Number(declared.y) +
                " pixels, more than the " + std::to_string(kMaxSide) + " a side a picture may have";
        return false;
    }
    size = declared;
    return true;
}

bool SvgRasterizer::Rasterize(std::string_view svg, int width, int height,
                              const std::function<void(const uint32_t* argb, int stride)>& take,
                              std::string& error) {
    Handle h = Parse(svg, error);
    if (!h) return false;
    width = std::max(1, width);
    height = std::max(1, height);
    if (width > kMaxSide || height > kMaxSide) {
        error = "cannot rasterise at " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than " + std::to_string(kMaxSide) + " a side";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {  // no memory for the pixels
        error = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* err = nullptr;
    const bool ok = rsvg_handle_render_document(h.get(), cr, &viewport, &err);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (!ok) {
        error = err ? err->message : "cannot render";
        if (err) g_error_free(err);
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo keeps premultiplied native-endian ARGB, rows `stride` bytes apart.
    take(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
         cairo_image_surface_get_stride(surface) / 4);
    cairo_surface_destroy(surface);
    return true;
}

bool SvgRasterizer::Rasterize(std::string_view svg, int width, int height, Image32& out, std::string& error) {
    return Rasterize(
        svg, width, height,
        [&](const uint32_t* argb, int stride) {
            out.width = std::max(1, width);
            out.height = std::max(1, height);
            out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
            for (int y = 0; y < out.height; ++y)
                UnpremultiplyArgb(argb + static_cast<std::ptrdiff_t>(y) * stride,
                                  out.rgba.data() + static_cast<size_t>(y) * out.width * 4,
                                  static_cast<size_t>(out.width));
        },
        error);
}

}  // namespace engine
