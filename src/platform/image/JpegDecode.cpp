// JPEG pictures through libjpeg-turbo, read from memory. libjpeg reports fatal errors by calling
// error_exit, which must not return; we jump back out of the library with longjmp, to a
// small guard around each library call that holds no object of its own.
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/ImageDecode.h"

namespace platform {
namespace {

struct JpegErrorManager {
  jpeg_error_mgr base;  // first, so the library's pointer to it is a pointer to us
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnFatalError(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  manager->base.format_message(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// A warning means damaged data (for example "Premature end of JPEG file", after which the
// library would quietly fill the rest with grey): we refuse the picture instead. Trace
// messages (level above 0) are ignored.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnFatalError(info);
}

// The library's decompressor and its row buffer, destroyed on every way out.
struct JpegDecompressor {
  JpegDecompressor() = default;
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;
  ~JpegDecompressor() {
    if (created) jpeg_destroy_decompress(&info);
  }

  jpeg_decompress_struct info{};
  JpegErrorManager errors{};
  bool created = false;
  std::span<const std::uint8_t> input;
  std::vector<std::uint8_t> row;
};

using JpegStep = void (*)(JpegDecompressor&);

// Runs one step of libjpeg; false when the library reported an error. Nothing here but the
// jump target, so the jump skips no destructor and clobbers no local.
bool Guarded(JpegDecompressor& jpeg, JpegStep step) {
  if (setjmp(jpeg.errors.jump) != 0) return false;
  step(jpeg);
  return true;
}

void Open(JpegDecompressor& jpeg) {
  jpeg_create_decompress(&jpeg.info);
  jpeg.created = true;
  jpeg_mem_src(&jpeg.info, jpeg.input.data(), static_cast<unsigned long>(jpeg.input.size()));
  jpeg_read_header(&jpeg.info, TRUE);
}

void Start(JpegDecompressor& jpeg) {
  jpeg.info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&jpeg.info);
}

void ReadRow(JpegDecompressor& jpeg) {
  JSAMPROW rows[1] = {jpeg.row.data()};
  if (jpeg_read_scanlines(&jpeg.info, rows, 1) != 1) {
    jpeg.info.err->msg_code = JERR_INPUT_EOF;
    jpeg.info.err->error_exit(reinterpret_cast<j_common_ptr>(&jpeg.info));
  }
}

void Finish(JpegDecompressor& jpeg) { jpeg_finish_decompress(&jpeg.info); }

bool Fail(const JpegDecompressor& jpeg, std::string& error) {
  error = std::string("JPEG: ") + jpeg.errors.message;
  return false;
}

bool Decompress(JpegDecompressor& jpeg, DecodedImage& image, std::string& error) {
  jpeg.info.err = jpeg_std_error(&jpeg.errors.base);
  jpeg.errors.base.error_exit = OnFatalError;
  jpeg.errors.base.emit_message = OnMessage;
  if (!Guarded(jpeg, Open)) return Fail(jpeg, error);

  const std::int64_t width = jpeg.info.image_width;
  const std::int64_t height = jpeg.info.image_height;
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      width * height > kMaxImagePixels) {
    error = "JPEG: picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " is too large";
    return false;
  }
  if (!Guarded(jpeg, Start)) return Fail(jpeg, error);
  if (jpeg.info.output_components != 3 || jpeg.info.output_width != width ||
      jpeg.info.output_height != height) {
    error = "JPEG: unexpected output layout";
    return false;
  }

  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(static_cast<std::size_t>(width * height));
  jpeg.row.resize(static_cast<std::size_t>(width) * 3);
  const std::uint8_t* row = jpeg.row.data();
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    if (!Guarded(jpeg, ReadRow)) return Fail(jpeg, error);
    std::uint32_t* target = image.pixels.data() + y * static_cast<std::size_t>(width);
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      target[x] = (static_cast<std::uint32_t>(row[3 * x]) << 16) |
                  (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) | row[3 * x + 2];
    }
  }
  if (!Guarded(jpeg, Finish)) return Fail(jpeg, error);
  return true;
}

}  // namespace

ImageResult DecodeJpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return ImageResult::Failure("JPEG: no data");
  JpegDecompressor jpeg;
  jpeg.input = bytes;
  DecodedImage image;
  std::string error;
  if (!Decompress(jpeg, image, error)) return ImageResult::Failure(std::move(error));
  return image;
}

}  // namespace platform
