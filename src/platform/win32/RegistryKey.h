#pragma once
// Keys of the Windows registry in plain terms (names in UTF-8, values as the registry's bytes),
// and the lock that our processes take around writes of several values.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::win32 {

struct RawValue {
  std::uint32_t type = 0;
  std::string bytes;  // as the registry holds them: texts in UTF-16 with their terminating zero
};

class RegistryKey {
 public:
  // `root` is a predefined key's number (0x80000001 for HKEY_CURRENT_USER), `path` relative to
  // it. Null with the system's error in `error` when the key cannot be opened (or created).
  static std::unique_ptr<RegistryKey> Open(std::uint32_t root, const std::string& path, std::uint32_t access,
                                           unsigned long& error);
  static std::unique_ptr<RegistryKey> Create(std::uint32_t root, const std::string& path, std::uint32_t access,
                                             unsigned long& error);
  // Removes the key with everything below it; true when it is gone (or was never there).
  static bool DeleteTree(std::uint32_t root, const std::string& path, unsigned long& error);
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // The value; nullopt when it is absent or cannot be read (`error` says which).
  std::optional<RawValue> Query(const std::string& name, unsigned long& error) const;
  bool Set(const std::string& name, const RawValue& value, unsigned long& error);
  bool Delete(const std::string& name, unsigned long& error);
  // Every value of the key, in the registry's order.
  std::vector<std::pair<std::string, RawValue>> Values() const;

 private:
  explicit RegistryKey(void* key) : key_(key) {}
  void* key_;
};

// Held while several values are written, by every process of ours: a reader that looks again
// under it sees all of a write or none. Waits at most `milliseconds`; Held() tells whether the
// lock was had.
class RegistryWriteLock {
 public:
  explicit RegistryWriteLock(unsigned long milliseconds);
  ~RegistryWriteLock();
  RegistryWriteLock(const RegistryWriteLock&) = delete;
  RegistryWriteLock& operator=(const RegistryWriteLock&) = delete;
  bool Held() const { return held_; }

 private:
  void* mutex_ = nullptr;
  bool held_ = false;
};

// The UTF-16 bytes of a registry text, and back (the terminating zero added and dropped).
std::string TextBytes(const std::string& utf8);
std::string TextOfBytes(const std::string& bytes);

}  // namespace platform::win32
