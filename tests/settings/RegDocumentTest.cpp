// The REGEDIT4 document on its own: a file the store reads and writes back without a change
// comes back byte for byte, whatever it holds, and a value set in it reads back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/RegDocument.h"

namespace {

using platform::registry::MakeDWordValue;
using platform::registry::MakeStringValue;
using platform::registry::RegDocument;

const std::string kKey = "HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver";

// What an unchanged document writes back: the same bytes, ending in a line end.
std::string Expected(const std::string& bytes) {
  return bytes.empty() || bytes.back() == '\n' ? bytes : bytes + "\n";
}

TEST(RegDocumentTest, UnchangedFilesComeBackByteForByte) {
  const std::vector<std::string> files = {
      "REGEDIT4",
      "REGEDIT4\n",
      "REGEDIT4  \r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"y\"",
      "\xEF\xBB\xBFREGEDIT4\n[HKEY_CURRENT_USER\\A]\n@=hex:01,\\\n",
      "REGEDIT4\n  [HKEY_CURRENT_USER\\A]  \n  \"x\" =  dword:1  \n\t\n;;\n",
      "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"h\"=hex(2):41,\\\n[HKEY_CURRENT_USER\\B]\n\"x\"=\"y\"\n",
      "REGEDIT4\n[]\n[\\]\n[HKEY_CURRENT_USER\\]\n\"x\"=\"1\"\n\"\n\"\"\n@\n=\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const auto document = RegDocument::Parse(file);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->Serialize(), Expected(file));
  }
}

TEST(RegDocumentTest, ValuesOfOddButValidLinesAreRead) {
  const auto document = RegDocument::Parse(
      "REGEDIT4\n"
      "[HKEY_CURRENT_USER\\A]\n"
      "\"h\"=hex(2):41,\\\n"
      "[HKEY_CURRENT_USER\\B]\n"   // a header ends a value cut short
      "\"x\" =  dword:1  \n"
      "[hkey_current_user\\b\\C]\n"
      "[HKEY_CURRENT_USER\\]\n"     // not a key: its lines belong to no key
      "\"x\"=dword:2\n");
  ASSERT_TRUE(document.has_value());
  const auto cutShort = document->FindValue("HKEY_CURRENT_USER\\A", "h");
  ASSERT_TRUE(cutShort.has_value());
  EXPECT_FALSE(cutShort->readable);
  const auto x = document->FindValue("HKEY_CURRENT_USER\\B", "X");
  ASSERT_TRUE(x.has_value());
  EXPECT_EQ(x->data, MakeDWordValue(1).data);
  EXPECT_TRUE(document->KeyExists("HKEY_CURRENT_USER\\B\\c"));
  EXPECT_TRUE(document->KeyExists("HKEY_CURRENT_USER\\b"));
  EXPECT_FALSE(document->KeyExists("HKEY_CURRENT_USER\\Bc"));
}

// Files put together from the pieces real and broken files are made of.
std::string GeneratedFile(std::mt19937& random) {
  static const std::vector<std::string> pieces = {
      "[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]",
      "[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software]",
      "[HKEY_LOCAL_MACHINE\\SOFTWARE]",
      "[-HKEY_CURRENT_USER\\Gone]",
      "[Nowhere\\Key]",
      "\"Brightness\"=dword:00000100",
      "\"brightness\"=dword:fffffffe",
      "\"TDegree\"=\"c\"",
      "\"Proxy\"=\"a \\\"b\\\" \\\\c\\\\\"",
      "\"Port\"=hex(1):38,30,00",
      "\"Multi\"=hex(7):61,00,\\",
      "  62,00,00,00",
      "  zz,\\",
      "@=\"default\"",
      "\"Bad\"=dword:xyz",
      "\"Gone\"=-",
      "; comment",
      "",
      "   ",
      "\"unterminated=\"",
      "\xC3\xBC\xFF\x80",
      "[",
      "]",
  };
  const std::string end = random() % 3 == 0 ? "\r\n" : "\n";
  // Sometimes only the header has a Windows line end, as a hand edit may leave it.
  std::string file = end == "\n" && random() % 4 == 0 ? "REGEDIT4\r" : "REGEDIT4";
  const int lines = static_cast<int>(random() % 30);
  for (int i = 0; i < lines; ++i) {
    file += end + pieces[random() % pieces.size()];
  }
  if (random() % 2 == 0) file += end;
  return file;
}

TEST(RegDocumentTest, GeneratedFilesRoundTripAndTakeNewValues) {
  std::mt19937 random(4);
  for (int round = 0; round < 2000; ++round) {
    const std::string file = GeneratedFile(random);
    SCOPED_TRACE(file);
    auto document = RegDocument::Parse(file);
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->Serialize(), Expected(file));

    const auto otherBefore = document->FindValue("HKEY_LOCAL_MACHINE\\SOFTWARE", "TDegree");
    document->SetValue(kKey, "Brightness", MakeDWordValue(round));
    document->SetValue(kKey, "Proxy", MakeStringValue("line\none"));
    document->EnsureKey("HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Other");

    const auto again = RegDocument::Parse(document->Serialize());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->Serialize(), document->Serialize());
    const auto brightness = again->FindValue(kKey, "BRIGHTNESS");
    ASSERT_TRUE(brightness.has_value());
    EXPECT_EQ(brightness->data, MakeDWordValue(round).data);
    const auto proxy = again->FindValue(kKey, "Proxy");
    ASSERT_TRUE(proxy.has_value());
    EXPECT_EQ(proxy->data, MakeStringValue("line\none").data);
    EXPECT_TRUE(again->KeyExists("HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Other"));
    const auto otherAfter = again->FindValue("HKEY_LOCAL_MACHINE\\SOFTWARE", "TDegree");
    ASSERT_EQ(otherAfter.has_value(), otherBefore.has_value());
    if (otherBefore) {
      EXPECT_EQ(otherAfter->data, otherBefore->data);
    }
  }
}

}  // namespace
