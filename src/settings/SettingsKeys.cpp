/*
 * Builds the settings key path: brand "B" and product "P" give "SOFTWARE\B\P".
 */
#include "settings/SettingsKeys.h"

namespace settings {

std::string SettingsKeyPath(std::string_view brandName, std::string_view ssName) {
  std::string path = "SOFTWARE\\";
  path += brandName;
  path += '\\';
  path += ssName;
  return path;
}

}  // namespace settings
