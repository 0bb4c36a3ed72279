// The engine's settings: a run loads them when the scene is made and again when the display
// opens; a key that lacks values is completed by the first load, and what the loads have to
// tell is said once a run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/EngineFixture.h"
#include "support/FileSizeLimit.h"
#include "support/StderrPipe.h"

namespace engine_test {
namespace {

const std::string kKeyStart =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n";

struct SettingsFile {
  std::filesystem::path path;
  void Write(const std::string& bytes) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// The settings fields the engine offers, in table order.
std::string Loaded(const TVss& engine) {
  std::ostringstream text;
  text << engine.GetRGB() << ' ' << engine.GetVolume() << ' ' << engine.GetTDegree() << ' '
       << engine.GetWeatherCode() << ' ' << engine.GetRSS_Url() << ' ' << engine.GetShowTime() << ' '
       << engine.GetShowWeather() << ' ' << engine.GetShowNews() << ' ' << engine.GetShowBlack() << ' '
       << engine.GetUseProxy() << " [" << engine.GetProxy() << "] [" << engine.GetPort() << ']';
  return text.str();
}

class EngineSettings : public EngineFixture {
 protected:
  SettingsFile file_{settingsFolder.Root() / "lagoonia" / "registry.reg"};
};

TEST_F(EngineSettings, AKeyLackingValuesIsCompletedByTheFirstLoadAndTheRunSaysItOnce) {
  const std::string rest =
      "\"TDegree\"=\"c\"\n\"WeatherCode\"=\"BRXX0953\"\n\"RSS_Url\"=\"http://127.0.0.1/rss\"\n"
      "\"ShowTime\"=dword:00000001\n\"ShowWeather\"=dword:00000001\n\"ShowNews\"=dword:00000001\n"
      "\"ShowBlack\"=dword:00000001\n\"UseProxy\"=dword:00000001\n\"Proxy\"=\"cache\"\n\"Port\"=\"3128\"\n";
  const struct {
    const char* what;
    std::string stored;
    std::string replaced;
    std::string loaded;
    std::string completed;
  } cases[] = {
      {"only Brightness", kKeyStart + "\"Brightness\"=dword:000000c0\n\n",
       "SoundVolume, TDegree, WeatherCode, RSS_Url, ShowTime, ShowWeather, ShowNews, ShowBlack, UseProxy, Proxy, Port",
       "192 200 f 20001 http://news.google.com/news?ned=us&topic=w&output=rss 0 0 0 0 0 [] []",
       kKeyStart +
           "\"Brightness\"=dword:000000c0\n\"SoundVolume\"=dword:000000c8\n\"TDegree\"=\"f\"\n"
           "\"WeatherCode\"=\"20001\"\n\"RSS_Url\"=\"http://news.google.com/news?ned=us&topic=w&output=rss\"\n"
           "\"ShowTime\"=dword:00000000\n\"ShowWeather\"=dword:00000000\n\"ShowNews\"=dword:00000000\n"
           "\"ShowBlack\"=dword:00000000\n\"UseProxy\"=dword:00000000\n\"Proxy\"=\"\"\n\"Port\"=\"\"\n\n"},
      {"Brightness as text", kKeyStart + "\"Brightness\"=\"128\"\n\"SoundVolume\"=dword:00000040\n" + rest + "\n",
       "Brightness", "256 64 c BRXX0953 http://127.0.0.1/rss 1 1 1 1 1 [cache] [3128]",
       kKeyStart + "\"Brightness\"=dword:00000100\n\"SoundVolume\"=dword:00000040\n" + rest + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    file_.Write(c.stored);
    TVss& run = *engine;
    testing::internal::CaptureStderr();
    run.SetRegistry();
    EXPECT_EQ(file_.Read(), c.completed);
    run.SetRegistry();  // as switching the engine on does
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lagoonia: settings: " + file_.path.string() +
                                                           ": replaced missing or invalid " + c.replaced +
                                                           " with their defaults\n");
    EXPECT_EQ(Loaded(run), c.loaded);
    EXPECT_EQ(file_.Read(), c.completed);
  }
}

// The run's loads go through switching the engine on too: with the file unable to grow (a
// full disk) the completion cannot be written, and the scene's load and the engine's say so
// once between them.
TEST_F(EngineSettings, ACompletionThatCannotBeWrittenIsSaidOnceAndTheRunGoesOnWithTheDefaults) {
  const std::string stored = kKeyStart + "\"Brightness\"=dword:00000080\n\"UseProxy\"=dword:00000001\n\n";
  file_.Write(stored);
  test_support::StderrPipe said;
  {
    test_support::FileSizeLimit fullDisk;
    engine->SetRegistry();
    OpenScene();
  }
  EXPECT_TRUE(engine->Enabled());
  EXPECT_EQ(Loaded(*engine), "128 200 f 20001 http://news.google.com/news?ned=us&topic=w&output=rss 0 0 0 0 1 [] []");
  EXPECT_EQ(said.Text(), "lagoonia: settings: " + file_.path.string() +
                             ": missing or invalid SoundVolume, TDegree, WeatherCode, RSS_Url, ShowTime, ShowWeather, "
                             "ShowNews, ShowBlack, Proxy, Port: their defaults are used for this run only, since the "
                             "file could not be written (cannot write the new file: File too large)\n");
  EXPECT_EQ(file_.Read(), stored);
}

}  // namespace
}  // namespace engine_test
