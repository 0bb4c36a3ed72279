// JPEG and GIF pictures through the Windows Imaging Component, read from memory. A GIF's first
// frame is placed on its logical screen, whose rest takes the background colour; a transparent
// index keeps its palette colour (the sprites key out black themselves), as everywhere else.
#include "platform/ImageDecode.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/win32/ComObjects.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

using win32::ComPointer;

// The kind goes first, as in "GIF: empty frame". Returns false so callers can return its result
// directly.
bool Fail(std::string& error, const std::string& kind, const std::string& message) {
  error = kind + ": " + message;
  return false;
}

// The system's text for the HRESULT is added in parentheses after the step that failed.
bool Failed(std::string& error, const std::string& kind, const char* step, HRESULT result) {
  return Fail(error, kind, std::string(step) + " (" + win32::ErrorText(static_cast<unsigned long>(result)) + ")");
}

// The product is formed only after both sides passed the side limit, so it stays far inside 64
// bits. Zero and negative sides are refused first.
bool SizeAllowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

// An unsigned number of a metadata query, or `fallback` where the picture has none.
UINT MetadataNumber(IWICMetadataQueryReader* reader, const wchar_t* name, UINT fallback) {
  if (reader == nullptr) return fallback;
  // PropVariantInit leaves the value empty, so the clear below holds whether or not the query
  // filled it.
  PROPVARIANT value;
  PropVariantInit(&value);
  UINT number = fallback;
  // Only the unsigned 8-, 16- and 32-bit types are taken. Any other type, or a failed query, keeps
  // `fallback`.
  if (SUCCEEDED(reader->GetMetadataByName(name, &value))) {
    if (value.vt == VT_UI2) number = value.uiVal;
    if (value.vt == VT_UI1) number = value.bVal;
    if (value.vt == VT_UI4) number = value.ulVal;
  }
  PropVariantClear(&value);
  return number;
}

// The objects of one decoding. Members are destroyed in reverse order, so frame, decoder, stream
// and factory are released before the apartment.
struct Decoding {
  win32::ComApartment apartment;
  ComPointer<IWICImagingFactory> factory;
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapDecoder> decoder;
  ComPointer<IWICBitmapFrameDecode> frame;
};

// Opens the bytes with the container's decoder and takes the first frame.
bool Open(Decoding& decoding, std::span<const std::uint8_t> bytes, const GUID& container, const std::string& kind,
          std::string& error) {
  if (!decoding.apartment.Usable()) return Fail(error, kind, "COM cannot be used on this thread");
  HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(decoding.factory.Out()));
  if (FAILED(result)) return Failed(error, kind, "the imaging component is missing", result);
  // InitializeFromMemory takes a DWORD size, so an input above 0xFFFFFFFF bytes is refused along
  // with an empty one.
  if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) return Fail(error, kind, "no data");
  result = decoding.factory->CreateStream(decoding.stream.Out());
  if (SUCCEEDED(result)) {
    result = decoding.stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  }
  if (FAILED(result)) return Failed(error, kind, "cannot read the bytes", result);
  result = decoding.factory->CreateDecoder(container, nullptr, decoding.decoder.Out());
  // WICDecodeMetadataCacheOnDemand reads metadata only when a query asks for it.
  if (SUCCEEDED(result)) result = decoding.decoder->Initialize(decoding.stream.Get(), WICDecodeMetadataCacheOnDemand);
  if (FAILED(result)) return Failed(error, kind, "not a readable picture", result);
  // Only frame 0 is taken; any later GIF frames are ignored.
  result = decoding.decoder->GetFrame(0, decoding.frame.Out());
  if (FAILED(result)) return Failed(error, kind, "no picture in the file", result);
  return true;
}

// The frame's pixels as 0x00RRGGBB rows: 32-bit BGR is that layout in memory.
bool CopyFrame(Decoding& decoding, const std::string& kind, std::uint32_t* target, UINT stride, UINT width,
               UINT height, std::string& error) {
  ComPointer<IWICBitmapSource> converted;
  HRESULT result = WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, decoding.frame.Get(), converted.Out());
  if (SUCCEEDED(result)) {
    const WICRect all{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    // `stride` counts pixels and is multiplied by 4 for bytes: a 640-pixel row is 2560 bytes, and
    // 480 such rows need 1,228,800 bytes at `target`.
    result = converted->CopyPixels(&all, stride * 4, stride * 4 * height, reinterpret_cast<BYTE*>(target));
  }
  if (FAILED(result)) return Failed(error, kind, "damaged picture data", result);
  return true;
}

// What is wrong with the JPEG's structure, checked before a decoder sees it: the markers from
// the start of the image to a frame header, a scan, and the end-of-image marker after the scan
// data. Empty when the structure holds. (Decoders differ in how they take a file cut short; a
// file that does not end is refused here, whoever decodes it.)
std::string JpegStructureProblem(std::span<const std::uint8_t> bytes) {
  // Fewer than 4 bytes can hold no marker after the start marker and is refused with it.
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return "no start-of-image marker";
  std::size_t at = 2;
  bool frame = false;
  // Each marker needs four bytes: 0xFF, its code, and a two-byte length.
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return "damaged marker";
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {
      ++at;  // fill byte
      continue;
    }
    // The big-endian length counts its own two bytes but not the marker's, so a segment at 2 with
    // length 16 puts the next marker at 20.
    const std::size_t length = (static_cast<std::size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
    if (length < 2 || at + 2 + length > bytes.size()) return "a segment runs past the end of the file";
    // Of the codes 0xC0 to 0xCF, three are not frame headers and are left out.
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (length < 8) return "damaged frame header";
      // Refused before a decoder allocates anything for it.
      const int height = (bytes[at + 5] << 8) | bytes[at + 6];
      const int width = (bytes[at + 7] << 8) | bytes[at + 8];
      if (!SizeAllowed(width, height)) {
        return "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels refused";
      }
      frame = true;
    }
    if (marker == 0xDA) {
      if (!frame) return "a scan before the frame header";
      // The scan data runs to the end; a whole file ends with the end-of-image marker.
      const std::size_t last = bytes.size() - 2;
      if (bytes[last] != 0xFF || bytes[last + 1] != 0xD9) return "cut short: no end-of-image marker";
      return {};
    }
    at += 2 + length;
  }
  // The markers ran out, or fewer than four bytes were left, before any scan.
  return "cut short before the picture data";
}

void ClearPadding(DecodedImage& image) {
  // 32-bit BGR leaves the top byte undefined. Clearing it keeps every pixel 0x00RRGGBB.
  for (std::uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFF;
}

bool DecodeJpegInto(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error) {
  // Cleared first, so every failure leaves `out` empty; it is set only at the end.
  out = DecodedImage{};
  if (const std::string problem = JpegStructureProblem(bytes); !problem.empty()) return Fail(error, "JPEG", problem);
  Decoding decoding;
  if (!Open(decoding, bytes, GUID_ContainerFormatJpeg, "JPEG", error)) return false;
  UINT width = 0;
  UINT height = 0;
  // The result is not checked, but a failed call leaves 0, which SizeAllowed refuses.
  decoding.frame->GetSize(&width, &height);
  // The limit is checked again on the size the decoder reports, which can differ from the frame
  // header that was parsed.
  if (!SizeAllowed(width, height)) {
    return Fail(error, "JPEG", "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                   " pixels refused");
  }
  DecodedImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  // Rows are packed: the stride in pixels equals the width.
  if (!CopyFrame(decoding, "JPEG", image.pixels.data(), width, width, height, error)) return false;
  ClearPadding(image);
  out = std::move(image);
  return true;
}

bool DecodeGifInto(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error) {
  out = DecodedImage{};
  // The view is at most as long as the input, so a shorter input cannot match either signature.
  const std::string_view signature(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 6));
  if (signature != "GIF87a" && signature != "GIF89a") return Fail(error, "GIF", "no GIF87a or GIF89a signature");
  Decoding decoding;
  if (!Open(decoding, bytes, GUID_ContainerFormatGif, "GIF", error)) return false;
  UINT frameWidth = 0;
  UINT frameHeight = 0;
  decoding.frame->GetSize(&frameWidth, &frameHeight);
  if (frameWidth == 0 || frameHeight == 0) return Fail(error, "GIF", "empty frame");

  ComPointer<IWICMetadataQueryReader> screen;
  // Results are not checked; a reader that is not obtained is passed on as null, for which
  // MetadataNumber returns each fallback.
  decoding.decoder->GetMetadataQueryReader(screen.Out());
  ComPointer<IWICMetadataQueryReader> placement;
  decoding.frame->GetMetadataQueryReader(placement.Out());
  // Without a screen descriptor the screen is the frame's own size.
  const UINT width = MetadataNumber(screen.Get(), L"/logscrdesc/Width", frameWidth);
  const UINT height = MetadataNumber(screen.Get(), L"/logscrdesc/Height", frameHeight);
  // Both sizes are checked, because the frame and the screen each get a buffer of their own.
  if (!SizeAllowed(width, height) || !SizeAllowed(frameWidth, frameHeight)) {
    return Fail(error, "GIF", "bad screen size " + std::to_string(width) + " x " + std::to_string(height));
  }
  // Without a placement the frame sits at the top-left corner.
  const UINT left = MetadataNumber(placement.Get(), L"/imgdesc/Left", 0);
  const UINT top = MetadataNumber(placement.Get(), L"/imgdesc/Top", 0);

  // The background colour: the global palette's entry that the screen descriptor names.
  std::uint32_t background = 0;
  ComPointer<IWICPalette> palette;
  UINT colours = 0;
  if (SUCCEEDED(decoding.factory->CreatePalette(palette.Out())) &&
      SUCCEEDED(decoding.decoder->CopyPalette(palette.Get())) && SUCCEEDED(palette->GetColorCount(&colours))) {
    // A named index outside the palette, or a palette that cannot be read, leaves the background
    // black.
    const UINT index = MetadataNumber(screen.Get(), L"/logscrdesc/BackgroundColorIndex", 0);
    std::vector<WICColor> entries(colours);
    UINT got = 0;
    if (index < colours && SUCCEEDED(palette->GetColors(colours, entries.data(), &got)) && index < got) {
      // A WICColor is 0xAARRGGBB, so this mask drops only the alpha.
      background = entries[index] & 0x00FFFFFF;
    }
  }

  // Every index of the frame within its palette: a GIF that points past its colours is damaged.
  WICPixelFormatGUID format{};
  ComPointer<IWICPalette> framePalette;
  UINT frameColours = 0;
  // The check applies only to 8-bit indexed frames whose palette can be read; any other frame
  // skips it.
  if (SUCCEEDED(decoding.frame->GetPixelFormat(&format)) && format == GUID_WICPixelFormat8bppIndexed &&
      SUCCEEDED(decoding.factory->CreatePalette(framePalette.Out())) &&
      SUCCEEDED(decoding.frame->CopyPalette(framePalette.Get())) &&
      SUCCEEDED(framePalette->GetColorCount(&frameColours))) {
    std::vector<BYTE> indices(static_cast<std::size_t>(frameWidth) * frameHeight);
    // A null rectangle means the whole frame, one byte per index, so the stride is frameWidth
    // bytes.
    if (SUCCEEDED(decoding.frame->CopyPixels(nullptr, frameWidth, static_cast<UINT>(indices.size()), indices.data()))) {
      // The frame sides are non-zero here, so `indices` has a largest element. With 16 colours, a
      // highest index of 20 is refused.
      const BYTE highest = *std::max_element(indices.begin(), indices.end());
      if (highest >= frameColours) {
        return Fail(error, "GIF", "colour index " + std::to_string(highest) + " beyond the palette of " +
                                      std::to_string(frameColours));
      }
    }
  }

  DecodedImage frame;
  frame.width = static_cast<int>(frameWidth);
  frame.height = static_cast<int>(frameHeight);
  frame.pixels.resize(static_cast<std::size_t>(frameWidth) * frameHeight);
  if (!CopyFrame(decoding, "GIF", frame.pixels.data(), frameWidth, frameWidth, frameHeight, error)) return false;

  DecodedImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  // Screen pixels that the frame does not cover keep the background colour.
  image.pixels.assign(static_cast<std::size_t>(width) * height, background);
  // The frame on the screen, clipped to it.
  for (UINT row = 0; row < frameHeight && top + row < height; ++row) {
    const UINT columns = left < width ? std::min(frameWidth, width - left) : 0;
    // A frame that starts at or past the right edge has no column on the screen, so no row is
    // copied.
    if (columns == 0) break;
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(top + row) * width + left,
                frame.pixels.data() + static_cast<std::size_t>(row) * frameWidth, columns * 4);
  }
  ClearPadding(image);
  out = std::move(image);
  return true;
}

// On success the image converts to a result; on failure only the error text is kept.
ImageResult Decoded(bool ok, DecodedImage image, std::string error) {
  if (!ok) return ImageResult::Failure(std::move(error));
  return image;
}

}  // namespace

// Keeps the whole decoding alive for as long as `converted` draws on its frame.
struct JpegRowReader::State {
  Decoding decoding;
  ComPointer<IWICBitmapSource> converted;  // 0x00RRGGBB rows, decoded as they are asked for
  int width = 0;
  int height = 0;
  int rowsRead = 0;
};

JpegRowReader::JpegRowReader() = default;
JpegRowReader::~JpegRowReader() = default;

bool JpegRowReader::Open(std::span<const std::uint8_t> bytes, std::string& error) {
  // Reset first, so after a failed Open no picture is open and the accessors return 0.
  state_.reset();
  if (const std::string problem = JpegStructureProblem(bytes); !problem.empty()) return Fail(error, "JPEG", problem);
  auto state = std::make_unique<State>();
  // Qualified, because inside a member the name Open would find JpegRowReader::Open.
  if (!platform::Open(state->decoding, bytes, GUID_ContainerFormatJpeg, "JPEG", error)) return false;
  UINT width = 0;
  UINT height = 0;
  state->decoding.frame->GetSize(&width, &height);
  if (!SizeAllowed(width, height)) {
    return Fail(error, "JPEG", "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                   " pixels refused");
  }
  // The converted source is made once. Each ReadRows then decodes only the band it asks for.
  const HRESULT result =
      WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, state->decoding.frame.Get(), state->converted.Out());
  if (FAILED(result)) return Failed(error, "JPEG", "damaged picture data", result);
  state->width = static_cast<int>(width);
  state->height = static_cast<int>(height);
  state_ = std::move(state);
  return true;
}

int JpegRowReader::Width() const { return state_ ? state_->width : 0; }
int JpegRowReader::Height() const { return state_ ? state_->height : 0; }
int JpegRowReader::RowsRead() const { return state_ ? state_->rowsRead : 0; }

bool JpegRowReader::ReadRows(std::uint32_t* out, int count, std::string& error) {
  if (!state_) return Fail(error, "JPEG", "no picture is open");
  State& state = *state_;
  // The count must fit what is left: with 100 rows and 90 read, at most 10 are accepted.
  if (count < 0 || count > state.height - state.rowsRead) return Fail(error, "JPEG", "fewer rows are left");
  if (count == 0) return true;
  // A band `count` rows high starting at the first row not yet read. With width 800, 100 rows read
  // and a count of 16, `out` must hold 12,800 pixels (51,200 bytes).
  const WICRect band{0, state.rowsRead, state.width, count};
  const UINT stride = static_cast<UINT>(state.width) * 4;
  const HRESULT result =
      state.converted->CopyPixels(&band, stride, stride * static_cast<UINT>(count), reinterpret_cast<BYTE*>(out));
  if (FAILED(result)) return Failed(error, "JPEG", "damaged picture data", result);
  // The same padding clear as ClearPadding, applied to just this band.
  for (std::size_t i = 0; i < static_cast<std::size_t>(state.width) * static_cast<std::size_t>(count); ++i) {
    out[i] &= 0x00FFFFFF;
  }
  // Advanced only after a successful copy, so a failed read can be asked for again from the same
  // row.
  state.rowsRead += count;
  return true;
}

ImageResult DecodeJpeg(std::span<const std::uint8_t> bytes) {
  DecodedImage image;
  std::string error;
  const bool ok = DecodeJpegInto(bytes, image, error);
  return Decoded(ok, std::move(image), std::move(error));
}

ImageResult DecodeGif(std::span<const std::uint8_t> bytes) {
  DecodedImage image;
  std::string error;
  const bool ok = DecodeGifInto(bytes, image, error);
  return Decoded(ok, std::move(image), std::move(error));
}

}  // namespace platform
