// The dialog's model builds without a toolkit, so that every view can share it: no file it
// includes, directly or through the project's own headers, names a toolkit header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSources = std::filesystem::path(LAGOONIA_SOURCE_DIR) / "src";

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file of the project reached from `roots` through quoted includes, and the system
// includes (<...>) they name.
void Walk(const std::vector<std::string>& roots, std::set<std::string>& files, std::set<std::string>& systemHeaders) {
  static const std::regex include(R"(#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> pending = roots;
  while (!pending.empty()) {
    const std::string file = pending.back();
    pending.pop_back();
    if (!files.insert(file).second) continue;
    const std::string text = Read(kSources / file);
    ASSERT_FALSE(text.empty()) << file;
    for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
      const std::string name = (*it)[2];
      if ((*it)[1] == "<") {
        systemHeaders.insert(name);
      } else if (std::filesystem::exists(kSources / name)) {
        pending.push_back(name);
      }
    }
  }
}

TEST(DialogModelSources, NoToolkitHeaderIsReachedFromTheModel) {
  const std::vector<std::string> roots = {
      "dialog/DialogView.h",      "dialog/DialogModel.h",     "dialog/DialogModel.cpp",
      "dialog/WeatherTabModel.h", "dialog/WeatherTabModel.cpp", "dialog/RssNewsTabModel.h",
      "dialog/RssNewsTabModel.cpp", "dialog/WorkingValues.h",  "widgets/FaderMapping.h",
      "widgets/FaderMapping.cpp", "widgets/ButtonState.h",    "widgets/ButtonState.cpp",
  };
  std::set<std::string> files;
  std::set<std::string> systemHeaders;
  Walk(roots, files, systemHeaders);
  EXPECT_GT(files.size(), roots.size()) << "the walk follows the project's includes";
  EXPECT_TRUE(systemHeaders.count("string") != 0) << "the walk sees system headers";
  for (const std::string& header : systemHeaders) {
    EXPECT_FALSE(header.starts_with("FL/")) << header;
    EXPECT_FALSE(header.starts_with("X11/")) << header;
    EXPECT_FALSE(header.starts_with("SDL")) << header;
  }
}

}  // namespace
