#pragma once
// Where the registry lives: $XDG_CONFIG_HOME/lagoonia/registry.reg, with XDG_CONFIG_HOME
// defaulting to ~/.config (an unset, empty or relative XDG_CONFIG_HOME is ignored, as the
// XDG base directory rules say). The lock file is the same name with ".lock" added.
#include <filesystem>

namespace platform::registry {

inline constexpr const char* kRegistryFolderName = "lagoonia";
inline constexpr const char* kRegistryFileName = "registry.reg";

// Empty when neither XDG_CONFIG_HOME nor a home folder can be found.
std::filesystem::path DefaultRegistryFile();

}  // namespace platform::registry
