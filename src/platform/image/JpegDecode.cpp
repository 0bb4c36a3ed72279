// JPEG pictures through libjpeg-turbo, read from memory. libjpeg reports fatal errors by calling
// error_exit, which must not return; we jump back out of the library with longjmp, to a
// small guard around each library call that holds no object of its own.
#include <csetjmp>
#include <cstdio>
#include <memory>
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

void OpenInput(JpegDecompressor& jpeg) {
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

}  // namespace

struct JpegRowReader::State : JpegDecompressor {
  int rowsRead = 0;
};

JpegRowReader::JpegRowReader() = default;
JpegRowReader::~JpegRowReader() = default;

bool JpegRowReader::Open(std::span<const std::uint8_t> bytes, std::string& error) {
  state_.reset();
  if (bytes.empty()) {
    error = "JPEG: no data";
    return false;
  }
  auto jpeg = std::make_unique<State>();
  jpeg->input = bytes;
  jpeg->info.err = jpeg_std_error(&jpeg->errors.base);
  jpeg->errors.base.error_exit = OnFatalError;
  jpeg->errors.base.emit_message = OnMessage;
  if (!Guarded(*jpeg, OpenInput)) return Fail(*jpeg, error);

  const std::int64_t width = jpeg->info.image_width;
  const std::int64_t height = jpeg->info.image_height;
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      width * height > kMaxImagePixels) {
    error = "JPEG: picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " is too large";
    return false;
  }
  if (!Guarded(*jpeg, Start)) return Fail(*jpeg, error);
  if (jpeg->info.output_components != 3 || jpeg->info.output_width != width ||
      jpeg->info.output_height != height) {
    error = "JPEG: unexpected output layout";
    return false;
  }
  jpeg->row.resize(static_cast<std::size_t>(width) * 3);
  state_ = std::move(jpeg);
  return true;
}

int JpegRowReader::Width() const { return state_ ? static_cast<int>(state_->info.output_width) : 0; }

int JpegRowReader::Height() const { return state_ ? static_cast<int>(state_->info.output_height) : 0; }

int JpegRowReader::RowsRead() const { return state_ ? state_->rowsRead : 0; }

bool JpegRowReader::ReadRows(std::uint32_t* out, int count, std::string& error) {
  if (!state_) {
    error = "JPEG: no picture open";
    return false;
  }
  State& jpeg = *state_;
  if (count < 0 || count > Height() - RowsRead()) {
    error = "JPEG: " + std::to_string(count) + " rows asked, " + std::to_string(Height() - RowsRead()) + " left";
    return false;
  }
  const auto width = static_cast<std::size_t>(Width());
  const std::uint8_t* row = jpeg.row.data();
  // After a failure the library's state is spent: the reader is closed.
  auto fail = [&] {
    Fail(jpeg, error);
    state_.reset();
    return false;
  };
  for (int y = 0; y < count; ++y) {
    if (!Guarded(jpeg, ReadRow)) return fail();
    std::uint32_t* target = out + static_cast<std::size_t>(y) * width;
    for (std::size_t x = 0; x < width; ++x) {
      target[x] = (static_cast<std::uint32_t>(row[3 * x]) << 16) |
                  (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) | row[3 * x + 2];
    }
    ++jpeg.rowsRead;
  }
  if (RowsRead() == Height() && count > 0 && !Guarded(jpeg, Finish)) return fail();
  return true;
}

ImageResult DecodeJpeg(std::span<const std::uint8_t> bytes) {
  JpegRowReader reader;
  std::string error;
  if (!reader.Open(bytes, error)) return ImageResult::Failure(std::move(error));
  DecodedImage image;
  image.width = reader.Width();
  image.height = reader.Height();
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  if (!reader.ReadRows(image.pixels.data(), image.height, error)) return ImageResult::Failure(std::move(error));
  return image;
}

}  // namespace platform
