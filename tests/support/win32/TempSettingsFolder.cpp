/*
 * Keeps settings apart by deleting the current user's settings registry tree when the object is
 * made, when it goes, and on Clear.
 */
#include "support/TempSettingsFolder.h"

#include "platform/win32/RegistryKey.h"
#include "settings/SettingsKeys.h"

namespace engine_test {
namespace {

void RemoveSettingsKey() {
  constexpr std::uint32_t kCurrentUser = 0x80000001;
  // DeleteTree fills this in, but nothing reads it afterwards.
  unsigned long error = 0;
  platform::win32::RegistryKey::DeleteTree(
      kCurrentUser, settings::SettingsKeyPath(settings::kBrandName, settings::kSSName), error);
}

}  // namespace

TempSettingsFolder::TempSettingsFolder() { RemoveSettingsKey(); }

TempSettingsFolder::~TempSettingsFolder() { RemoveSettingsKey(); }

void TempSettingsFolder::Clear() const { RemoveSettingsKey(); }

}  // namespace engine_test
