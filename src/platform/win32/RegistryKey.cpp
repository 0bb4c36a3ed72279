/*
 * Wraps an open registry key handle and the raw calls on it. Open and Create return an owning
 * object, or null with the system error code left in `error`. Query reads a value's type and
 * bytes, retrying while the value grows. Values lists every value of the key in one pass.
 * RegistryWriteLock waits on a named mutex shared by the session's processes and holds it for the
 * object's lifetime. TextBytes and TextOfBytes move texts between the program's strings and stored
 * wide-character bytes with their zero terminator.
 */
#include "platform/win32/RegistryKey.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/WideText.h"

namespace platform::win32 {
namespace {

HKEY RootHandle(std::uint32_t root) {
  // The predefined keys are 32-bit numbers, sign-extended into a handle.
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
}

std::wstring WidePath(const std::string& path) { return Widen(path); }

}  // namespace

std::unique_ptr<RegistryKey> RegistryKey::Open(std::uint32_t root, const std::string& path, std::uint32_t access,
                                               unsigned long& error) {
  HKEY key = nullptr;
  // `error` always receives the call's result, ERROR_SUCCESS included, so callers can report the
  // code of a failed open.
  error = RegOpenKeyExW(RootHandle(root), WidePath(path).c_str(), 0, access, &key);
  if (error != ERROR_SUCCESS) return nullptr;
  return std::unique_ptr<RegistryKey>(new RegistryKey(key));
}

std::unique_ptr<RegistryKey> RegistryKey::Create(std::uint32_t root, const std::string& path, std::uint32_t access,
                                                 unsigned long& error) {
  HKEY key = nullptr;
  // An existing key is opened as it is; a new one is non-volatile, so it is kept on disk.
  error = RegCreateKeyExW(RootHandle(root), WidePath(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                          nullptr, &key, nullptr);
  if (error != ERROR_SUCCESS) return nullptr;
  return std::unique_ptr<RegistryKey>(new RegistryKey(key));
}

bool RegistryKey::DeleteTree(std::uint32_t root, const std::string& path, unsigned long& error) {
  error = RegDeleteTreeW(RootHandle(root), WidePath(path).c_str());
  // A missing tree counts as deleted, so deleting twice succeeds.
  return error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND;
}

RegistryKey::~RegistryKey() { RegCloseKey(static_cast<HKEY>(key_)); }

std::optional<RawValue> RegistryKey::Query(const std::string& name, unsigned long& error) const {
  const std::wstring wide = Widen(name);
  DWORD type = 0;
  DWORD size = 0;
  // A call with no buffer reports the type and the byte size. A missing value gives an error here,
  // which skips the loop and returns nullopt.
  error = RegQueryValueExW(static_cast<HKEY>(key_), wide.c_str(), nullptr, &type, nullptr, &size);
  RawValue value;
  // The value may grow between the two calls.
  while (error == ERROR_SUCCESS || error == ERROR_MORE_DATA) {
    value.bytes.resize(size);
    error = RegQueryValueExW(static_cast<HKEY>(key_), wide.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(value.bytes.data()), &size);
    if (error == ERROR_SUCCESS) {
      value.bytes.resize(size);
      value.type = type;
      return value;
    }
  }
  return std::nullopt;
}

bool RegistryKey::Set(const std::string& name, const RawValue& value, unsigned long& error) {
  error = RegSetValueExW(static_cast<HKEY>(key_), Widen(name).c_str(), 0, value.type,
                         reinterpret_cast<const BYTE*>(value.bytes.data()), static_cast<DWORD>(value.bytes.size()));
  return error == ERROR_SUCCESS;
}

bool RegistryKey::Delete(const std::string& name, unsigned long& error) {
  error = RegDeleteValueW(static_cast<HKEY>(key_), Widen(name).c_str());
  return error == ERROR_SUCCESS;
}

std::vector<std::pair<std::string, RawValue>> RegistryKey::Values() const {
  std::vector<std::pair<std::string, RawValue>> values;
  DWORD count = 0;
  DWORD longestName = 0;
  DWORD longestData = 0;
  // The longest name is counted in characters without its terminator, hence the one extra
  // character. Both buffers are then reused for every value.
  if (RegQueryInfoKeyW(static_cast<HKEY>(key_), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                       &longestName, &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
    return values;
  }
  std::wstring name(longestName + 1, L'\0');
  std::string data(longestData, '\0');
  for (DWORD index = 0; index < count; ++index) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = 0;
    const LONG result = RegEnumValueW(static_cast<HKEY>(key_), index, name.data(), &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &dataSize);
    // A value that no longer fits the buffers, or whose index vanished since the count was taken,
    // is skipped rather than ending the listing.
    if (result != ERROR_SUCCESS) continue;
    values.emplace_back(Narrow(std::wstring_view(name.data(), nameLength)), RawValue{type, data.substr(0, dataSize)});
  }
  return values;
}

RegistryWriteLock::RegistryWriteLock(unsigned long milliseconds)
    : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\Lagoonia registry writes")) {
  if (mutex_ == nullptr) return;
  const DWORD waited = WaitForSingleObject(static_cast<HANDLE>(mutex_), milliseconds);
  // A process that died holding the lock left the key as its last write made it.
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

RegistryWriteLock::~RegistryWriteLock() {
  if (mutex_ == nullptr) return;
  // Only a held mutex is released; the handle is closed in every case.
  if (held_) ReleaseMutex(static_cast<HANDLE>(mutex_));
  CloseHandle(static_cast<HANDLE>(mutex_));
}

std::string TextBytes(const std::string& utf8) {
  const std::wstring wide = Widen(utf8);
  // The size includes the terminating zero: on Windows "ab" gives three wide characters, six
  // bytes.
  return std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * sizeof(wchar_t));
}

std::string TextOfBytes(const std::string& bytes) {
  // An odd trailing byte is dropped by the division: seven bytes give three characters.
  std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
  // A text stored with its zero (or several) ends there.
  if (const std::size_t zero = wide.find(L'\0'); zero != std::wstring::npos) wide.resize(zero);
  return Narrow(wide);
}

}  // namespace platform::win32
