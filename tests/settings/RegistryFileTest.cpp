// The registry file as a file: what a write keeps of lines it does not understand, what
// happens to a file that is not a registry file, and that reads leave the disk alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempConfigHome.h"
#include "platform/Registry.h"

namespace {

using platform::TRegistry;
using settings_test::TempConfigHome;

// Key path under HKEY_CURRENT_USER, as OpenKey takes it; kHeader is the text a write produces for
// this key in a registry that held nothing else.
const std::string kKey = "SOFTWARE\\Velmora Software\\Lagoonia Screensaver";
const std::string kHeader =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n";

// Opens with creation allowed, so a first write also makes the file; ASSERT_TRUE in a void helper
// only returns from the helper, not from the test.
void WriteValue(const std::string& name, std::int32_t value) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kKey, true));
  registry.WriteInteger(name, value);
}

// -12345 marks a key that could not be opened, and differs from every value these tests write.
std::int32_t ReadValue(const std::string& name) {
  TRegistry registry;
  if (!registry.OpenKey(kKey, false)) return -12345;
  return registry.ReadInteger(name);
}

class RegistryFileTest : public ::testing::Test {
 protected:
  TempConfigHome home_;
};

// Only the values the write touches change. Brightness is rewritten in place as 0xc8 (200), and
// Typo becomes a string on its own line. Proxy is added after the key's last line, before its
// blank line. Comments, unknown types, meaningless lines, deletion headers and keys under unknown
// roots keep their bytes.
TEST_F(RegistryFileTest, WritesKeepEveryOtherLineAsItWas) {
  const std::string before =
      "REGEDIT4\n"
      "\n"
      "; written by hand\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n"
      "\"Brightness\"=dword:00000001\n"
      "\"Multi\"=hex(7):61,00,62,00,\\\n"
      "  00,00\n"
      "\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n"
      "\"Brightness\"=dword:00000080\n"
      "\"Future\"=hex(b):01,00,00,00,00,00,00,00\n"
      "\"Typo\"=dwrd:5\n"
      "this line means nothing\n"
      "\"TDegree\"=\"c\"\n"
      "\n"
      "[-HKEY_CURRENT_USER\\SOFTWARE\\Gone]\n"
      "[HKEY_NOWHERE\\Thing]\n"
      "\"Brightness\"=dword:00000002\n"
      "\n";
  home_.WriteFile(before);

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kKey, true));
  registry.WriteInteger("Brightness", 200);
  registry.WriteString("Proxy", "cache.lan");
  registry.WriteString("Typo", "fixed");

  EXPECT_EQ(home_.ReadFile(),
            "REGEDIT4\n"
            "\n"
            "; written by hand\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n"
            "\"Brightness\"=dword:00000001\n"
            "\"Multi\"=hex(7):61,00,62,00,\\\n"
            "  00,00\n"
            "\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n"
            "\"Brightness\"=dword:000000c8\n"
            "\"Future\"=hex(b):01,00,00,00,00,00,00,00\n"
            "\"Typo\"=\"fixed\"\n"
            "this line means nothing\n"
            "\"TDegree\"=\"c\"\n"
            "\"Proxy\"=\"cache.lan\"\n"
            "\n"
            "[-HKEY_CURRENT_USER\\SOFTWARE\\Gone]\n"
            "[HKEY_NOWHERE\\Thing]\n"
            "\"Brightness\"=dword:00000002\n"
            "\n");
  // A value the write left alone still reads back from the rewritten file.
  EXPECT_EQ(registry.ReadString("TDegree"), "c");

  TRegistry other;
  ASSERT_TRUE(other.OpenKey("SOFTWARE\\Other", false));
  EXPECT_EQ(other.ReadInteger("Brightness"), 1);
  // The hex(7) value continued on a second line is kept, but its type reads as rdUnknown while
  // ValueExists still finds it.
  EXPECT_EQ(other.GetDataType("Multi"), platform::TRegDataType::rdUnknown);
  EXPECT_TRUE(other.ValueExists("Multi"));
}

// With a byte order mark and CRLF line ends in the file, the write keeps the mark and uses CRLF
// for the lines it adds.
TEST_F(RegistryFileTest, WindowsLineEndsStayWindowsLineEnds) {
  home_.WriteFile("\xEF\xBB\xBFREGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Other]\r\n"
                  "\"A\"=\"b\"\r\n\r\n");
  WriteValue("Brightness", 1);
  EXPECT_EQ(home_.ReadFile(),
            "\xEF\xBB\xBFREGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Other]\r\n"
            "\"A\"=\"b\"\r\n\r\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\r\n"
            "\"Brightness\"=dword:00000001\r\n\r\n");
  EXPECT_EQ(ReadValue("Brightness"), 1);
}

TEST_F(RegistryFileTest, ReadsLeaveTheDiskAlone) {
  TRegistry missing;
  EXPECT_FALSE(missing.OpenKey(kKey, false));
  // A failed open without creation must not make even the config home folder.
  EXPECT_FALSE(std::filesystem::exists(home_.ConfigHome()));

  home_.WriteFile(kHeader + "\"Brightness\"=dword:00000100\n\n");
  // Taken before the reads and compared after them, to show the file was not replaced.
  const auto identity = settings_test::IdentityOf(home_.File());
  struct stat folderBefore {};
  stat(home_.Folder().c_str(), &folderBefore);

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kKey, true));  // an existing key opens without a write
  EXPECT_EQ(registry.ReadInteger("Brightness"), 256);
  EXPECT_EQ(registry.ReadString("Absent"), "");
  EXPECT_FALSE(registry.ValueExists("Absent"));

  struct stat folderAfter {};
  stat(home_.Folder().c_str(), &folderAfter);
  EXPECT_EQ(settings_test::IdentityOf(home_.File()), identity);
  EXPECT_EQ(home_.FolderEntries(), std::vector<std::string>{"registry.reg"});
  // A folder's mtime changes when an entry is created or removed in it, so an unchanged mtime
  // shows no lock or temporary file came and went during the reads.
  EXPECT_EQ(folderAfter.st_mtim.tv_nsec, folderBefore.st_mtim.tv_nsec);
  EXPECT_EQ(folderAfter.st_mtim.tv_sec, folderBefore.st_mtim.tv_sec);
}

// None of these starts with the REGEDIT4 header line. A read warns and treats the key as absent,
// leaving the file. The first write then moves it to a registry.reg.corrupt-* name, says where,
// and writes a fresh file.
TEST_F(RegistryFileTest, FileThatIsNoRegistryIsKeptAndCountsAsEmpty) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Explicit lengths keep the embedded zero bytes that a plain string literal would cut off.
  const std::vector<Case> cases = {
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"zero byte after the header",
       std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n") + std::string(1, '\0')},
      {"regedit 5 in UTF-16", std::string("\xFF\xFEW\0i\0n\0", 8)},
      {"another format", "[General]\nBrightness=256\n"},
      {"header later", "\nREGEDIT4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    home_.Reset();
    home_.WriteFile(c.bytes);

    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadValue("Brightness"), -12345);  // the key counts as absent
    const std::string readSaid = testing::internal::GetCapturedStderr();
    EXPECT_NE(readSaid.find("'" + home_.File().string() + "' is not a REGEDIT4"),
              std::string::npos)
        << readSaid;
    EXPECT_EQ(home_.ReadFile(), c.bytes);  // a read moves nothing
    EXPECT_EQ(home_.FolderEntries(), std::vector<std::string>{"registry.reg"});

    testing::internal::CaptureStderr();
    WriteValue("Brightness", 3);
    const std::string writeSaid = testing::internal::GetCapturedStderr();

    const std::vector<std::string> entries = home_.FolderEntries();
    // The expected order puts the corrupt copy before registry.reg.lock, since "c" sorts before
    // "l".
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "registry.reg");
    EXPECT_TRUE(entries[1].starts_with("registry.reg.corrupt-")) << entries[1];
    EXPECT_EQ(entries[2], "registry.reg.lock");
    EXPECT_EQ(settings_test::ReadBytes(home_.Folder() / entries[1]), c.bytes);
    EXPECT_NE(writeSaid.find("kept as '" + (home_.Folder() / entries[1]).string() + "'"),
              std::string::npos)
        << writeSaid;
    EXPECT_EQ(home_.ReadFile(), kHeader + "\"Brightness\"=dword:00000003\n\n");
  }
}

// Zero bytes count as an empty registry: no warning, no corrupt copy, and the write fills the same
// file.
TEST_F(RegistryFileTest, EmptyFileIsAnEmptyRegistryAndNotKeptAside) {
  home_.WriteFile("");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadValue("Brightness"), -12345);
  WriteValue("Brightness", 9);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(home_.ReadFile(), kHeader + "\"Brightness\"=dword:00000009\n\n");
  EXPECT_EQ(home_.FolderEntries(), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

// Two corrupt files in a row must leave two copies, so the second write cannot reuse the first
// copy's name.
TEST_F(RegistryFileTest, SecondCorruptFileGetsItsOwnName) {
  for (int round = 0; round < 2; ++round) {
    home_.WriteFile("garbage " + std::to_string(round));
    testing::internal::CaptureStderr();
    WriteValue("Brightness", round);
    // Captured only to keep the warnings out of the test's output.
    testing::internal::GetCapturedStderr();
  }
  std::vector<std::string> kept;
  for (const std::string& name : home_.FolderEntries()) {
    if (name.starts_with("registry.reg.corrupt-")) {
      kept.push_back(*settings_test::ReadBytes(home_.Folder() / name));
    }
  }
  // Sorted so the check does not depend on the order of the copies' names.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"garbage 0", "garbage 1"}));
}

TEST_F(RegistryFileTest, WriteKeepsTheFilesModeAndWritesThroughALink) {
  WriteValue("Brightness", 1);
  struct stat info {};
  ASSERT_EQ(stat(home_.File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // settings may hold a proxy: owner only
  // A mode the user set survives the rewrite instead of falling back to 0600.
  chmod(home_.File().c_str(), 0640);
  WriteValue("Brightness", 2);
  ASSERT_EQ(stat(home_.File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // A dotfiles manager links the file from elsewhere; the link must stay a link.
  const auto elsewhere = home_.Root() / "dotfiles" / "registry.reg";
  std::filesystem::create_directories(elsewhere.parent_path());
  std::filesystem::rename(home_.File(), elsewhere);
  // The relative target resolves from the link's own folder; the write must replace the target and
  // leave the link itself in place.
  std::filesystem::create_symlink("../../dotfiles/registry.reg", home_.File());
  WriteValue("Brightness", 3);
  EXPECT_TRUE(std::filesystem::is_symlink(home_.File()));
  EXPECT_EQ(settings_test::ReadBytes(elsewhere), kHeader + "\"Brightness\"=dword:00000003\n\n");
  EXPECT_EQ(ReadValue("Brightness"), 3);
}

TEST_F(RegistryFileTest, LeftoverOfAnInterruptedWriteIsIgnoredAndCleared) {
  WriteValue("Brightness", 1);
  // Named like a write's leftover temporary file: reads ignore it and the next write removes it.
  settings_test::WriteBytes(home_.Folder() / "registry.reg.tmp-AbC123", "REGEDIT4\n\ntorn");
  EXPECT_EQ(ReadValue("Brightness"), 1);
  WriteValue("Brightness", 2);
  EXPECT_EQ(home_.FolderEntries(), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
  EXPECT_EQ(ReadValue("Brightness"), 2);
}

// The folder is open to everyone and the lock file is not there yet, so what stops the
// write is the file's own permission (for a user without root's rights).
TEST_F(RegistryFileTest, ReadOnlyFileIsNotReplaced) {
  WriteValue("Brightness", 1);
  // With the lock file gone and the folder open to all, the child can create a lock and a
  // temporary file. 0755 on the config home lets it reach the folder, so only the file's 0444 can
  // refuse the write.
  std::filesystem::remove(home_.Folder() / "registry.reg.lock");
  chmod(home_.ConfigHome().c_str(), 0755);
  chmod(home_.Folder().c_str(), 0777);
  chmod(home_.File().c_str(), 0444);
  const std::string before = *home_.ReadFile();
  const std::string outcome = settings_test::RunUnprivileged([] {
    TRegistry registry;
    if (!registry.OpenKey(kKey, true)) return std::string("not opened");
    const std::string read = std::to_string(registry.ReadInteger("Brightness"));
    try {
      registry.WriteInteger("Brightness", 2);
    } catch (const platform::ERegistryException& error) {
      return read + " " + error.what();
    }
    return read + " written";
  });
  // The child read 1 before WriteInteger threw; the file's bytes are unchanged.
  EXPECT_EQ(outcome, "1 Failed to set data for 'Brightness'");
  EXPECT_EQ(home_.ReadFile(), before);
}

// A file that cannot be read makes the key look absent; creating it then would replace the
// file with one that lacks everything in it, so the creation fails instead.
TEST_F(RegistryFileTest, UnreadableFileIsNeverReplaced) {
  WriteValue("Brightness", 1);
  std::filesystem::remove(home_.Folder() / "registry.reg.lock");
  chmod(home_.ConfigHome().c_str(), 0755);
  chmod(home_.Folder().c_str(), 0777);
  // Writable but not readable for the user the child runs as.
  chmod(home_.File().c_str(), geteuid() == 0 ? 0622 : 0200);
  const std::string outcome = settings_test::RunUnprivileged([] {
    testing::internal::CaptureStderr();
    TRegistry registry;
    // Open without creation first. When that fails only because the file cannot be read, the
    // creating open must fail too and say so on standard error.
    const bool opened = registry.OpenKey(kKey, false) || registry.OpenKey(kKey, true);
    const std::string said = testing::internal::GetCapturedStderr();
    const bool told = said.find("cannot read the settings file") != std::string::npos;
    return std::string(opened ? "opened" : "not opened") + (told ? ", told" : ", silent");
  });
  EXPECT_EQ(outcome, "not opened, told");
  // Giving the owner read rights back shows the original value survived.
  chmod(home_.File().c_str(), 0600);
  EXPECT_EQ(ReadValue("Brightness"), 1);
}

}  // namespace
