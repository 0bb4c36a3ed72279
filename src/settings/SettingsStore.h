#pragma once
// The four value routines, which the engine offers. Each one is a whole registry session for
// one value: create a registry object with full access on HKEY_CURRENT_USER, open the key
// SOFTWARE\<brand>\<product> (reads only if it exists, writes creating it and every missing
// key above it), read or write the one value, close.
//
// The result tells only whether the key could be opened: a read whose key is absent returns
// false and leaves `value` as it was; a write whose key cannot be opened or created (the
// settings file or its folder cannot be written) returns false and writes nothing. Errors of
// the value itself are the registry's and are not caught here:
//   ReadRKey: "Failed to get data for '<name>'" (absent), "Invalid data type for '<name>'";
//   ReadAKey: an absent text reads as empty; "Invalid data type for '<name>'";
//   WriteRKey, WriteAKey: "Failed to set data for '<name>'".
// Values that belong together are loaded with LoadSettings (SettingsValues.h) and saved with
// SaveSettings (SettingsSave.h), which read and write them all at once.
#include <cstdint>
#include <string>
#include <string_view>

namespace settings {

bool ReadRKey(std::string_view brandName, std::string_view ssName, std::string_view name,
              std::int32_t& value);
bool WriteRKey(std::string_view brandName, std::string_view ssName, std::string_view name,
               std::int32_t value);
bool ReadAKey(std::string_view brandName, std::string_view ssName, std::string_view name,
              std::string& text);
bool WriteAKey(std::string_view brandName, std::string_view ssName, std::string_view name,
               const std::string& text);

}  // namespace settings
