// GIF pictures through giflib, read from memory. Only the first frame is read, one line at a
// time into a buffer of our own, and placed on the logical screen (clipped to it); the rest of
// the screen takes the background colour. A transparent index keeps its palette colour: the
// sprites key out black themselves.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gif_lib.h>

#include "platform/ImageDecode.h"

namespace platform {
namespace {

// A read cursor over the caller's bytes, reached by giflib through UserData.
struct MemoryInput {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

// The read callback for giflib: it copies up to `wanted` bytes and returns how many, which is
// fewer near the end and 0 once the input is used up.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  if (wanted <= 0) return 0;
  // `position` grows only by `count`, which never exceeds what is left, so the subtraction cannot
  // wrap.
  const std::size_t count =
      std::min(static_cast<std::size_t>(wanted), input->bytes.size() - input->position);
  if (count > 0) std::memcpy(buffer, input->bytes.data() + input->position, count);
  input->position += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    // The close status is dropped; this runs from the handle's destructor on every return path.
    DGifCloseFile(gif, &ignored);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

bool Fail(std::string& error, const std::string& message) {
  error = "GIF: " + message;
  return false;
}

// `what` went wrong, with giflib's text for `code`.
std::string GifErrorText(const std::string& what, int code) {
  const char* text = GifErrorString(code);
  // When giflib has no text for the code, the number is shown instead, as in "cannot read the
  // header: error 7".
  return what + ": " + (text != nullptr ? text : "error " + std::to_string(code));
}

bool FailGif(std::string& error, const std::string& what, int code) { return Fail(error, GifErrorText(what, code)); }

std::uint32_t ToPixel(const GifColorType& colour) {
  // Packs the colour as 0x00RRGGBB: red 255, green 128, blue 0 gives 0x00FF8000.
  return (static_cast<std::uint32_t>(colour.Red) << 16) |
         (static_cast<std::uint32_t>(colour.Green) << 8) | colour.Blue;
}

// The rows of an interlaced frame arrive in four passes: every 8th row from 0, every 8th from
// 4, every 4th from 2, every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  // For height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so the n-th line read is stored at
  // its true row.
  constexpr int kStart[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  }
  return order;
}

bool SkipExtension(GifFileType* gif, std::string& error) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
    return FailGif(error, "damaged extension", gif->Error);
  }
  // Sub-blocks must be read until giflib hands back a null block; otherwise the next record type
  // would be read from inside the extension.
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
      return FailGif(error, "damaged extension", gif->Error);
    }
  }
  return true;
}

bool ReadFirstFrame(GifFileType* gif, DecodedImage& image, std::string& error) {
  const std::int64_t width = gif->SWidth;
  const std::int64_t height = gif->SHeight;
  // The sizes are widened to 64 bits, so the product cannot overflow before it is compared with
  // the limit.
  if (width <= 0 || height <= 0 || width * height > kMaxImagePixels) {
    return Fail(error, "bad screen size " + std::to_string(width) + " x " + std::to_string(height));
  }
  const ColorMapObject* global = gif->SColorMap;
  std::uint32_t background = 0;
  // With no global palette, or a background index outside it, the background stays black.
  if (global != nullptr && gif->SBackGroundColor >= 0 && gif->SBackGroundColor < global->ColorCount) {
    background = ToPixel(global->Colors[gif->SBackGroundColor]);
  }

  // Extensions before the first image are read and dropped; reaching the trailer first means the
  // file holds no picture.
  while (true) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
      return FailGif(error, "damaged record", gif->Error);
    }
    if (record == TERMINATE_RECORD_TYPE) return Fail(error, "no picture in the file");
    if (record == EXTENSION_RECORD_TYPE) {
      if (!SkipExtension(gif, error)) return false;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) return Fail(error, "unexpected record");
    break;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) {
    return FailGif(error, "damaged image descriptor", gif->Error);
  }
  const GifImageDesc& frame = gif->Image;
  // A local colour table replaces the global one for this frame only.
  const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : global;
  if (colours == nullptr || colours->ColorCount <= 0) return Fail(error, "frame without colours");
  if (frame.Width <= 0 || frame.Height <= 0) return Fail(error, "empty frame");

  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.assign(static_cast<std::size_t>(width * height), background);
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
  // Every line is read, even a clipped one, because giflib delivers the lines strictly in
  // sequence.
  for (const int frameRow : RowOrder(frame.Height, frame.Interlace)) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) {
      return FailGif(error, "damaged picture data", gif->Error);
    }
    const std::int64_t y = static_cast<std::int64_t>(frame.Top) + frameRow;
    if (y < 0 || y >= height) continue;  // outside the screen: clipped
    std::uint32_t* target = image.pixels.data() + y * width;
    for (int frameColumn = 0; frameColumn < frame.Width; ++frameColumn) {
      const std::int64_t x = static_cast<std::int64_t>(frame.Left) + frameColumn;
      if (x < 0 || x >= width) continue;
      const int index = line[static_cast<std::size_t>(frameColumn)];
      // giflib hands back raw indices, so with a 4-colour palette an index of 7 is refused instead
      // of being read past Colors.
      if (index >= colours->ColorCount) {
        return Fail(error, "colour index " + std::to_string(index) + " beyond the palette of " +
                               std::to_string(colours->ColorCount));
      }
      target[x] = ToPixel(colours->Colors[index]);
    }
  }
  return true;
}

}  // namespace

ImageResult DecodeGif(std::span<const std::uint8_t> bytes) {
  const auto refused = [](const std::string& message) { return ImageResult::Failure("GIF: " + message); };
  // giflib itself only looks at the first three bytes.
  const std::string_view signature(reinterpret_cast<const char*>(bytes.data()),
                                   std::min<std::size_t>(bytes.size(), 6));
  // Input shorter than six bytes gives a shorter view, which matches neither signature.
  if (signature != "GIF87a" && signature != "GIF89a") return refused("no GIF87a or GIF89a signature");
  // `input` is declared before `gif`, so the handle is closed before the cursor it reads through
  // is destroyed.
  MemoryInput input{bytes, 0};
  int openError = 0;
  GifHandle gif(DGifOpen(&input, ReadFromMemory, &openError));
  if (!gif) return refused(GifErrorText("cannot read the header", openError));
  DecodedImage image;
  std::string error;
  if (!ReadFirstFrame(gif.get(), image, error)) return ImageResult::Failure(std::move(error));
  return image;
}

}  // namespace platform
