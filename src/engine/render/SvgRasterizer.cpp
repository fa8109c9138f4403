#include "engine/render/SvgRasterizer.h"

#include <librsvg/rsvg.h>

#include "engine/platform/SharedLibrary.h"
#include "engine/render/PixelFormat.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {
namespace {
// librsvg (with cairo and glib behind it, some forty libraries in all) is opened with the first
// picture rasterised rather than when the program starts: a launch whose first frame comes from
// kept rasters (see Textures) never loads it. Its dependencies' functions are found through it.
struct Rsvg {
    bool loaded = false;
    std::string error;
    decltype(&rsvg_handle_new_from_data) NewFromData = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) IntrinsicSizeInPixels = nullptr;
    decltype(&rsvg_handle_get_geometry_for_layer) GeometryForLayer = nullptr;
    decltype(&rsvg_handle_render_document) RenderDocument = nullptr;
    decltype(&g_object_unref) ObjectUnref = nullptr;
    decltype(&g_error_free) ErrorFree = nullptr;
    decltype(&cairo_image_surface_create) SurfaceCreate = nullptr;
    decltype(&cairo_surface_status) SurfaceStatus = nullptr;
    decltype(&cairo_status_to_string) StatusToString = nullptr;
    decltype(&cairo_surface_destroy) SurfaceDestroy = nullptr;
    decltype(&cairo_create) Create = nullptr;
    decltype(&cairo_destroy) Destroy = nullptr;
    decltype(&cairo_surface_flush) SurfaceFlush = nullptr;
    decltype(&cairo_image_surface_get_data) SurfaceData = nullptr;
    decltype(&cairo_image_surface_get_stride) SurfaceStride = nullptr;
};

const Rsvg& Library() {
    static const Rsvg rsvg = [] {
        static SharedLibrary library("librsvg-2.so.2");
        Rsvg r;
        r.loaded = library.Find("rsvg_handle_new_from_data", r.NewFromData) &&
                   library.Find("rsvg_handle_get_intrinsic_size_in_pixels", r.IntrinsicSizeInPixels) &&
                   library.Find("rsvg_handle_get_geometry_for_layer", r.GeometryForLayer) &&
                   library.Find("rsvg_handle_render_document", r.RenderDocument) &&
                   library.Find("g_object_unref", r.ObjectUnref) &&
                   library.Find("g_error_free", r.ErrorFree) &&
                   library.Find("cairo_image_surface_create", r.SurfaceCreate) &&
                   library.Find("cairo_surface_status", r.SurfaceStatus) &&
                   library.Find("cairo_status_to_string", r.StatusToString) &&
                   library.Find("cairo_surface_destroy", r.SurfaceDestroy) &&
                   library.Find("cairo_create", r.Create) && library.Find("cairo_destroy", r.Destroy) &&
                   library.Find("cairo_surface_flush", r.SurfaceFlush) &&
                   library.Find("cairo_image_surface_get_data", r.SurfaceData) &&
                   library.Find("cairo_image_surface_get_stride", r.SurfaceStride);
        if (!r.loaded) r.error = "no SVG rasteriser: " + library.error();
        return r;
    }();
    return rsvg;
}

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { Library().ObjectUnref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Handle Parse(std::string_view svg, std::string& error) {
    const Rsvg& rsvg = Library();
    if (!rsvg.loaded) {
        error = rsvg.error;
        return nullptr;
    }
    GError* err = nullptr;
    RsvgHandle* h = rsvg.NewFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!h) {
        error = err ? err->message : "not an SVG picture";
        if (err) rsvg.ErrorFree(err);
        return nullptr;
    }
    return Handle(h);
}

Vec2 SizeOf(RsvgHandle* h) {
    const Rsvg& rsvg = Library();
    gdouble w = 0, hh = 0;
    if (rsvg.IntrinsicSizeInPixels(h, &w, &hh) && w > 0 && hh > 0)
        return {static_cast<float>(w), static_cast<float>(hh)};
    RsvgRectangle ink{}, logical{};
    if (rsvg.GeometryForLayer(h, nullptr, nullptr, &ink, &logical, nullptr))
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
    const Rsvg& rsvg = Library();
    cairo_surface_t* surface = rsvg.SurfaceCreate(CAIRO_FORMAT_ARGB32, width, height);
    if (rsvg.SurfaceStatus(surface) != CAIRO_STATUS_SUCCESS) {  // no memory for the pixels
        error = rsvg.StatusToString(rsvg.SurfaceStatus(surface));
        rsvg.SurfaceDestroy(surface);
        return false;
    }
    cairo_t* cr = rsvg.Create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* err = nullptr;
    const bool ok = rsvg.RenderDocument(h.get(), cr, &viewport, &err);
    rsvg.Destroy(cr);
    rsvg.SurfaceFlush(surface);
    if (!ok) {
        error = err ? err->message : "cannot render";
        if (err) rsvg.ErrorFree(err);
        rsvg.SurfaceDestroy(surface);
        return false;
    }
    // Cairo keeps premultiplied native-endian ARGB, rows `stride` bytes apart.
    take(reinterpret_cast<const uint32_t*>(rsvg.SurfaceData(surface)), rsvg.SurfaceStride(surface) / 4);
    rsvg.SurfaceDestroy(surface);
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
