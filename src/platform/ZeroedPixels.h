#pragma once
// A surface's flat pixels, black from the start without a pass over them: calloc takes a large
// block as fresh zero pages, so a surface costs nothing until it is drawn on (the scene makes
// many large ones before its first frame).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace platform {

class ZeroedPixels {
 public:
  ZeroedPixels() = default;  // none
  explicit ZeroedPixels(std::size_t count)
      : data_(static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)))), count_(count) {
    if (data_ == nullptr && count != 0) throw std::bad_alloc();
  }
  std::uint32_t* data() const { return data_.get(); }
  // Pixels the buffer holds: at least what its user asked for.
  std::size_t Count() const { return count_; }
  std::size_t Bytes() const { return count_ * sizeof(std::uint32_t); }
  // Makes the first `count` pixels black.
  void Clear(std::size_t count) { std::memset(data_.get(), 0, count * sizeof(std::uint32_t)); }

 private:
  struct Free {
    void operator()(std::uint32_t* pixels) const { std::free(pixels); }
  };
  std::unique_ptr<std::uint32_t[], Free> data_;
  std::size_t count_ = 0;
};

}  // namespace platform
