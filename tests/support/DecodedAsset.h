#pragma once
// One of the program's own pictures, decoded for a test to compare with what it drew.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/ImageDecode.h"
#include "platform/Resources.h"

namespace test_support {

// A picture that is not embedded or does not decode fails the test and gives an empty picture.
inline platform::DecodedImage DecodedAsset(std::string_view name) {
  const auto bytes = platform::FindResource(name);
  EXPECT_FALSE(bytes.empty()) << name << " is not embedded";
  platform::ImageResult result = platform::DecodeImage(bytes);
  if (!result) {
    ADD_FAILURE() << name << ": " << result.Error();
    return {};
  }
  return std::move(result).Image();
}

}  // namespace test_support
