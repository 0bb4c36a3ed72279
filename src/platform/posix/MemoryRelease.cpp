#include "platform/MemoryRelease.h"

#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ReturnFreedMemoryPromptly() {
#if defined(__GLIBC__)
  // Fixed values also stop glibc raising them as large blocks are freed.
  constexpr int kLargeBlock = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_TRIM_THRESHOLD, kLargeBlock);
#endif
}

void DropResourcePages(std::span<const std::uint8_t> bytes) {
  const long page = sysconf(_SC_PAGESIZE);
  if (bytes.empty() || page <= 0) return;
  const auto pageSize = static_cast<std::uintptr_t>(page);
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
  const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
  const std::uintptr_t last = (begin + bytes.size()) / pageSize * pageSize;
  // The assets are read-only pages of the program's file: dropped, they are read again from it.
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace platform
