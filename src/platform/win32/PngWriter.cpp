// PNG files through the Windows Imaging Component's encoder.
#include "platform/PngWriter.h"

#include <windows.h>
#include <wincodec.h>

#include "platform/win32/ComObjects.h"
#include "platform/win32/WideText.h"

namespace platform {

// Only the first width * height entries of `pixels` are written; a longer vector is accepted.
bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height,
              std::string& error) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) {
    error = "no picture to write";
    return false;
  }
  win32::ComApartment apartment;
  win32::ComPointer<IWICImagingFactory> factory;
  win32::ComPointer<IWICStream> stream;
  win32::ComPointer<IWICBitmapEncoder> encoder;
  win32::ComPointer<IWICBitmapFrameEncode> frame;
  // Rows of 24-bit BGR, as the encoder takes them without an alpha channel.
  const UINT stride = static_cast<UINT>(width) * 3;
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * height);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    // In 0x00RRGGBB the low byte is blue, so 0x00336699 becomes the bytes 0x99, 0x66, 0x33 in BGR
    // order. The top byte is discarded.
    rows[i * 3] = static_cast<BYTE>(pixels[i]);
    rows[i * 3 + 1] = static_cast<BYTE>(pixels[i] >> 8);
    rows[i * 3 + 2] = static_cast<BYTE>(pixels[i] >> 16);
  }
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // A COM apartment that cannot be used goes down the same path as a stream failure, giving a
  // "cannot write" message.
  HRESULT result = apartment.Usable() ? S_OK : E_FAIL;
  if (SUCCEEDED(result)) {
    result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.Out()));
  }
  if (SUCCEEDED(result)) result = factory->CreateStream(stream.Out());
  if (SUCCEEDED(result)) result = stream->InitializeFromFilename(win32::Widen(path).c_str(), GENERIC_WRITE);
  if (FAILED(result)) {
    error = "cannot write " + path + " (" + win32::ErrorText(static_cast<unsigned long>(result)) + ")";
    return false;
  }
  result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out());
  if (SUCCEEDED(result)) result = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
  if (SUCCEEDED(result)) result = encoder->CreateNewFrame(frame.Out(), nullptr);
  if (SUCCEEDED(result)) result = frame->Initialize(nullptr);
  if (SUCCEEDED(result)) result = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height));
  // SetPixelFormat may replace the format with the nearest one the encoder supports. Anything
  // other than 24-bit BGR is refused, because `rows` is only laid out that way.
  if (SUCCEEDED(result)) result = frame->SetPixelFormat(&format);
  if (SUCCEEDED(result) && format != GUID_WICPixelFormat24bppBGR) result = E_UNEXPECTED;
  if (SUCCEEDED(result)) result = frame->WritePixels(static_cast<UINT>(height), stride, static_cast<UINT>(rows.size()), rows.data());
  // The frame is committed before the encoder, which finishes the file.
  if (SUCCEEDED(result)) result = frame->Commit();
  if (SUCCEEDED(result)) result = encoder->Commit();
  if (FAILED(result)) {
    error = "cannot write " + path + " (" + win32::ErrorText(static_cast<unsigned long>(result)) + ")";
    return false;
  }
  return true;
}

}  // namespace platform
