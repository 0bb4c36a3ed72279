// cmake --install of this build tree into a staging folder: exactly the files a Debian system
// and the screensaver daemons expect, and what they say.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/ProgramProcess.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string rather than throwing, so the find checks
// below fail with their own messages.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class InstallLayout : public ::testing::Test {
 protected:
  // Each test stages into a fresh mkdtemp folder. The destructor removes it with the error_code
  // overload, so a failed cleanup cannot throw out of a destructor.
  InstallLayout() {
    std::string pattern = "/tmp/lagoonia-stage-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    stage_ = pattern;
  }
  ~InstallLayout() override {
    std::error_code error;
    fs::remove_all(stage_, error);
  }
  fs::path stage_;
};

TEST_F(InstallLayout, StagedInstallHoldsExactlyTheProgramItsDescriptionsAndLicences) {
  // DESTDIR in the child's environment roots the install in the stage while --prefix /usr keeps
  // the paths the system would see, so every file lands under stage_/usr.
  test_support::ProgramProcess install(LAGOONIA_CMAKE_COMMAND, {"--install", LAGOONIA_BUILD_DIR, "--prefix", "/usr"},
                                       {"DESTDIR=" + stage_.string()});
  ASSERT_EQ(install.WaitExit(120s), 0) << install.ErrorOutput();

  // Relative paths of every file the install must produce; the comparison below fails on any extra
  // or missing one.
  std::set<std::string> expected = {
      "usr/libexec/xscreensaver/lagoonia",
      "usr/bin/lagoonia",
      "usr/share/xscreensaver/config/lagoonia.xml",
      "usr/share/applications/screensavers/lagoonia.desktop",
      "usr/share/applications/lagoonia-settings.desktop",
      "usr/share/man/man1/lagoonia.1",
      "usr/share/doc/lagoonia/copyright",
  };
#ifdef LAGOONIA_HAS_RSSDIR
  // The rssdir helper is expected only in builds that define LAGOONIA_HAS_RSSDIR.
  expected.insert("usr/bin/lagoonia-rssdir");
#endif
  // One notice per assets folder that has a NOTICE file, named after the folder:
  // assets/places/NOTICE becomes NOTICE.places.
  for (const auto& folder : fs::directory_iterator(fs::path(LAGOONIA_SOURCE_DIR) / "assets")) {
    if (fs::exists(folder.path() / "NOTICE")) {
      expected.insert("usr/share/doc/lagoonia/NOTICE." + folder.path().filename().string());
    }
  }
  // The notices are derived from the source tree, so this guards against the places notice
  // vanishing from both sides at once and the set comparison still passing.
  ASSERT_TRUE(expected.count("usr/share/doc/lagoonia/NOTICE.places")) << "the place tables' attribution";
  std::set<std::string> found;
  // Directories are left out, but symlinks are kept even when they point at a directory, because
  // is_directory follows links.
  for (const auto& entry : fs::recursive_directory_iterator(stage_)) {
    if (!entry.is_directory() || entry.is_symlink()) found.insert(entry.path().lexically_relative(stage_).string());
  }
  EXPECT_EQ(found, expected);

  // The link in bin is relative, so it holds wherever the tree is unpacked.
  const fs::path link = stage_ / "usr/bin/lagoonia";
  ASSERT_TRUE(fs::is_symlink(link));
  // The link text itself must be relative, and equivalent then proves it resolves to the staged
  // program rather than to something outside the stage.
  EXPECT_EQ(fs::read_symlink(link), "../libexec/xscreensaver/lagoonia");
  EXPECT_TRUE(fs::equivalent(link, stage_ / "usr/libexec/xscreensaver/lagoonia"));
  const auto permissions = fs::status(stage_ / "usr/libexec/xscreensaver/lagoonia").permissions();
  EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none);

  // The staged program runs.
  test_support::ProgramProcess help((stage_ / "usr/bin/lagoonia").string(), {"--help"});
  // Starting the program through the bin link checks both that the relative link resolves and that
  // the staged binary runs.
  EXPECT_EQ(help.WaitExit(60s), 0);

  const std::string xml = ReadFile(stage_ / "usr/share/xscreensaver/config/lagoonia.xml");
  EXPECT_NE(xml.find("<screensaver name=\"lagoonia\" _label=\"Lagoonia\">"), std::string::npos);
  EXPECT_NE(xml.find("<command arg=\"--root\"/>"), std::string::npos);
  EXPECT_NE(xml.find("lagoonia /c"), std::string::npos) << "where the settings dialog is";

  const std::string desktop = ReadFile(stage_ / "usr/share/applications/screensavers/lagoonia.desktop");
  EXPECT_NE(desktop.find("\nExec=lagoonia --root\n"), std::string::npos);
  EXPECT_NE(desktop.find("\nCategories=Screensaver;\n"), std::string::npos);
  const std::string settings = ReadFile(stage_ / "usr/share/applications/lagoonia-settings.desktop");
  EXPECT_NE(settings.find("\nExec=lagoonia /c\n"), std::string::npos);

  const std::string manual = ReadFile(stage_ / "usr/share/man/man1/lagoonia.1");
  for (const char* section : {".SH MODES", ".SH OPTIONS", ".SH FILES", ".SH ENVIRONMENT", ".SH EXIT STATUS",
                              "install\\-xscreensaver", "XSCREENSAVER_WINDOW"}) {
    EXPECT_NE(manual.find(section), std::string::npos) << section;
  }
  EXPECT_NE(ReadFile(stage_ / "usr/share/doc/lagoonia/NOTICE.places").find("GeoNames"), std::string::npos);
}

}  // namespace
