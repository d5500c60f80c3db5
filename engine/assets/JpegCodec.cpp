/*
 * Converts between JPEG bytes and RGBA pixels with libjpeg, one row at a time. The public
 * functions own the codec struct, the error state and the row buffer, and pass them to
 * decodeInto() or encodeInto(), which make the libjpeg calls that can fail. A fatal error jumps
 * back to the setjmp there and comes out as false, after which the public function releases the
 * codec and reports the message.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h expects size_t and FILE to be declared already.
#include <jpeglib.h>

#include "engine/assets/ImageCodecs.h"

namespace eng::detail {

namespace {

// libjpeg reports fatal errors through a callback that must not return; we jump back out.
struct JpegError {
  // Has to stay the first member: onJpegError() gets a pointer to it and casts that to the whole
  // JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Formats the message before jumping, while the codec's error details are still in place.
void onJpegError(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

// Drops warnings and trace output. libjpeg carries on after a warning, so a picture with damage it
// can recover from still decodes.
void quietJpegMessage(j_common_ptr, int) {}

// Everything this function touches after setjmp lives in the caller, so the jump leaves no
// half-built C++ object behind.
bool decodeInto(std::string_view bytes, Image& image, JpegError& err, jpeg_decompress_struct& info) {
  // Returns 0 when first called and 1 after a jump. It has to precede the libjpeg calls, since
  // their error handler jumps here.
  if (setjmp(err.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Set after the header is read, which picks a default, and before decompression starts, which
  // fixes the choice.
  info.out_color_space = JCS_RGB;
  // Checked before the pixels are allocated, as the header alone sets their size.
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(MaxImageSide) ||
      info.image_height > unsigned(MaxImageSide)) {
    std::snprintf(err.message, sizeof err.message, "unreasonable picture size %ux%u",
                  info.image_width, info.image_height);
    return false;
  }
  jpeg_start_decompress(&info);
  image = Image::unset(int(info.output_width), int(info.output_height));
  std::string& row = *reinterpret_cast<std::string*>(info.client_data);
  row.resize(size_t(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    // Read before the call below, which moves output_scanline on.
    int y = int(info.output_scanline);
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
    jpeg_read_scanlines(&info, rows, 1);
    uint8_t* out = image.rgba.data() + size_t(y) * size_t(image.width) * 4;
    for (int x = 0; x < image.width; ++x) {
      out[x * 4 + 0] = uint8_t(row[size_t(x) * 3 + 0]);
      out[x * 4 + 1] = uint8_t(row[size_t(x) * 3 + 1]);
      out[x * 4 + 2] = uint8_t(row[size_t(x) * 3 + 2]);
      out[x * 4 + 3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

bool encodeInto(const Image& image, int quality, JpegError& err, jpeg_compress_struct& info,
                unsigned char*& buffer, unsigned long& size) {
  if (setjmp(err.jump)) return false;
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(image.width);
  info.image_height = JDIMENSION(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; the quality then adjusts the
  // tables made here.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::string& row = *reinterpret_cast<std::string*>(info.client_data);
  row.resize(size_t(image.width) * 3);
  while (info.next_scanline < info.image_height) {
    const uint8_t* in = image.rgba.data() + size_t(info.next_scanline) * size_t(image.width) * 4;
    for (int x = 0; x < image.width; ++x) {
      row[size_t(x) * 3 + 0] = char(in[x * 4 + 0]);
      row[size_t(x) * 3 + 1] = char(in[x * 4 + 1]);
      row[size_t(x) * 3 + 2] = char(in[x * 4 + 2]);
    }
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

bool looksLikeJpeg(std::string_view bytes) {
  // The casts matter where char is signed: there a 0xff byte would compare as -1.
  return bytes.size() >= 3 && uint8_t(bytes[0]) == 0xff && uint8_t(bytes[1]) == 0xd8 &&
         uint8_t(bytes[2]) == 0xff;
}

std::optional<Image> decodeJpeg(std::string_view bytes, std::string& error) {
  if (!looksLikeJpeg(bytes)) {
    error = "not a JPEG file";
    return std::nullopt;
  }
  JpegError err{};
  // Zeroed so that the destroy call below is valid even if creation itself fails.
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = onJpegError;
  err.mgr.emit_message = quietJpegMessage;
  std::string row;
  // Carries the row buffer into decodeInto(); libjpeg keeps client_data and err when it
  // initialises the struct.
  info.client_data = &row;
  Image image;
  bool ok = decodeInto(bytes, image, err, info);
  jpeg_destroy_decompress(&info);
  if (!ok) {
    error = err.message;
    return std::nullopt;
  }
  return image;
}

std::optional<std::string> encodeJpeg(const Image& image, int quality, std::string& error) {
  // encodeInto() reads width * height * 4 bytes without further checks, so the buffer has to match
  // the sides exactly.
  if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    error = "empty or inconsistent picture";
    return std::nullopt;
  }
  JpegError err{};
  jpeg_compress_struct info{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = onJpegError;
  err.mgr.emit_message = quietJpegMessage;
  std::string row;
  info.client_data = &row;
  // Null with size 0 makes libjpeg allocate the output itself, with malloc; hence std::free below,
  // once the bytes are copied out.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Quality is clamped to 1..100: 0 becomes 1 and 250 becomes 100.
  bool ok = encodeInto(image, quality < 1 ? 1 : quality > 100 ? 100 : quality, err, info, buffer,
                       size);
  jpeg_destroy_compress(&info);
  std::optional<std::string> out;
  if (ok) out.emplace(reinterpret_cast<const char*>(buffer), size);
  else error = err.message;
  std::free(buffer);
  return out;
}

}  // namespace eng::detail
