#pragma once
// Assets compiled into the executable, found by name as resources are in a Windows module.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// The bytes of the embedded asset `name` (its file name without extension), or an empty span
// when there is none. The bytes live as long as the program.
std::span<const std::uint8_t> FindResource(std::string_view name);

// Names of every embedded asset, in file order.
std::vector<std::string_view> ResourceNames();

}  // namespace platform
