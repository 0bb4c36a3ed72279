#pragma once
// Saving several settings at once, as the dialog's OK does.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace settings {

// One setting to save: an integer (REG_DWORD) or a text (REG_SZ).
struct NamedSetting {
  std::string_view name;
  std::variant<std::int32_t, std::string> value;
  bool operator==(const NamedSetting&) const = default;
};

// Writes `values` into the settings key of brand and product (created when missing) in one
// locked, atomic write, in the order given: all of them or, when the file cannot be written,
// none. Nothing is written when `values` is empty. Raises ERegistryException with a message
// that names the file and the reason, e.g.
//   "The settings could not be saved to '/home/u/.config/lagoonia/registry.reg': cannot make
//    the folder '/home/u/.config/lagoonia': Not a directory".
void SaveSettings(std::string_view brandName, std::string_view ssName, const std::vector<NamedSetting>& values);

}  // namespace settings
