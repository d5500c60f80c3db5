/*
 * Fills placeholders in SVG text and draws SVG into a straight-alpha RGBA picture. Drawing goes
 * from the parsed handle through a cairo context onto an image surface, whose pixels are then
 * converted one by one. Owning pointers release the library objects on every return, and the first
 * step that fails sets `error` and ends the work.
 */
#include "tools/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace placeholders {

namespace {

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
// The handle is a GObject, so it is released by dropping a reference.
struct HandleFree {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

// librsvg's messages name the line and column of an XML fault already; the GLib domain prefix
// says nothing more.
std::string messageOf(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  // Takes ownership of the error: the text is copied first, and the caller must not use the
  // pointer afterwards.
  if (error) g_error_free(error);
  return text;
}

}  // namespace

std::optional<eng::Image> rasterizeSvg(std::string_view svg, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "the picture has no size";
    return std::nullopt;
  }
  GError* gerror = nullptr;
  std::unique_ptr<RsvgHandle, HandleFree> handle(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &gerror));
  if (!handle) {
    error = messageOf(gerror);
    return std::nullopt;
  }
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // cairo reports failure through the status of the returned surface, not through a null pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = "no drawing surface of " + std::to_string(width) + "x" + std::to_string(height);
    return std::nullopt;
  }
  std::unique_ptr<cairo_t, ContextFree> cairo(cairo_create(surface.get()));
  const RsvgRectangle viewport{0, 0, double(width), double(height)};
  if (!rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, &gerror)) {
    error = messageOf(gerror);
    return std::nullopt;
  }
  // Pending drawing must reach the memory before the pixels are read directly.
  cairo_surface_flush(surface.get());

  // cairo keeps premultiplied native-endian ARGB words; pictures are straight RGBA bytes.
  eng::Image image(width, height);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    // Rows are `stride` bytes apart, which may be more than 4 * width.
    const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * std::size_t(stride));
    for (int x = 0; x < width; ++x) {
      const uint32_t argb = row[x];
      const unsigned a = argb >> 24;
      auto straight = [a](unsigned premultiplied) {
        // Adding a / 2 rounds to nearest: premultiplied 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128. Alpha 0 has no colour to recover and would divide by zero.
        return uint8_t(a == 0 ? 0 : (premultiplied * 255 + a / 2) / a);
      };
      image.setPixel(x, y, {straight((argb >> 16) & 0xFF), straight((argb >> 8) & 0xFF),
                            straight(argb & 0xFF), uint8_t(a)});
    }
  }
  return image;
}

std::string fillSvgTemplate(std::string_view svg, const std::map<std::string, std::string>& params,
                            std::string& missing) {
  std::string out;
  out.reserve(svg.size());
  std::size_t at = 0;
  while (at < svg.size()) {
    const std::size_t open = svg.find("{{", at);
    // `close` is also npos when nothing opens, so one test covers both cases and the rest is
    // copied unchanged.
    const std::size_t close = open == std::string_view::npos ? open : svg.find("}}", open + 2);
    if (close == std::string_view::npos) {
      out.append(svg.substr(at));
      break;
    }
    out.append(svg.substr(at, open - at));
    // The key is taken exactly, spaces included. In "x{{a}}y", open is 1 and close is 4, so the
    // key is "a" and the scan resumes at 6.
    const std::string key(svg.substr(open + 2, close - open - 2));
    if (auto it = params.find(key); it != params.end()) {
      // The scan goes on after the placeholder, so a "{{" inside a value is not expanded.
      out += it->second;
    } else {
      if (missing.find(key) == std::string::npos) missing += (missing.empty() ? "" : ", ") + key;
      out.append(svg.substr(open, close + 2 - open));
    }
    at = close + 2;
  }
  return out;
}

}  // namespace placeholders
