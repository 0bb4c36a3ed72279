// lagoonia-rssdir: the news directory service that the settings dialog asks for its lists.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include "rssdir/DirectoryResponder.h"
#include "rssdir/DirectoryServer.h"
#include "rssdir/NewsDirectoryLoader.h"
#include "rssdir/app/CommandLine.h"
#include "rssdir/app/EmbeddedDirectory.h"
#include "rssdir/app/RequestLogLine.h"
#include "rssdir/app/StopSignalWatcher.h"
#include "weather/ForecastCache.h"
#include "weather/HttpForecastFetcher.h"
#include "weather/PlaceTable.h"
#include "weather/WeatherGateway.h"
#include "weather/WeatherHttpMount.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Flushes after each write, so log and status lines appear at once even when the stream is
// buffered, for example when piped.
void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// Any colon is taken to mean an IPv6 literal and bracketed for the URL: "::1" becomes "[::1]".
std::string UrlHost(const std::string& address) {
  return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

int Serve(const rssdir::ServiceOptions& options) {
  // The directory is loaded before anything else starts; a bad file throws NewsDirectoryError,
  // which main reports with its source.
  const rssdir::NewsDirectory directory =
      options.data_file ? rssdir::LoadNewsDirectoryFile(*options.data_file)
                        : rssdir::ParseNewsDirectory(rssdir::BuiltInDirectoryBytes());

  // A client that hangs up while its answer is written must not end the service.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);

  rssdir::DirectoryServer server(std::make_shared<const rssdir::DirectoryResponder>(directory));
  // The weather feed, made from the forecast service by each place's coordinates.
  const weather::PlaceTable places(rssdir::BuiltInPlaceTable(), rssdir::BuiltInPlaceCoordinates());
  weather::HttpForecastFetcher fetcher;
  const weather::WeatherGateway gateway(places, fetcher,
                                        options.forecast_api.value_or(weather::WeatherGateway::kDefaultForecastApi));
  weather::ForecastCache forecasts;
  server.Mount([&gateway, &forecasts](httplib::Server& http) {
    weather::MountWeatherGateway(http, gateway, forecasts);
  });
  if (!options.quiet) {
    server.SetRequestLog([](const rssdir::RequestRecord& record) {
      Print(stderr, rssdir::RequestLogLine(record));
    });
  }
  // Before any other thread starts, so that all of them leave the signals to the watcher.
  rssdir::StopSignalWatcher signals([&server] { server.Stop(); });
  // Bind returns the port actually bound, which differs from options.port when 0 asked for any
  // free port; the status line prints the bound port.
  const int port = server.Bind(options.bind_address, options.port);

  Print(stdout, "lagoonia-rssdir: serving " + std::to_string(directory.Categories().size()) +
                    " categories, " + std::to_string(directory.FeedCount()) + " feeds on http://" +
                    UrlHost(options.bind_address) + ":" + std::to_string(port) + "/\n");
  // Blocks until the watcher's call to Stop; the process then returns 0, and the watcher's
  // destructor joins its thread.
  server.Run();
  Print(stderr, "lagoonia-rssdir: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  rssdir::ServiceOptions options;
  try {
    // argv + 1 leaves out the program name, as ParseCommandLine expects.
    options = rssdir::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const rssdir::UsageError& error) {
    Print(stderr, std::string("lagoonia-rssdir: ") + error.what() + "\n" + rssdir::UsageText());
    return kExitUsage;
  }
  // Help is honoured only after the whole command line has parsed without error.
  if (options.show_help) {
    Print(stdout, rssdir::UsageText());
    return 0;
  }
  try {
    return Serve(options);
  } catch (const rssdir::NewsDirectoryError& error) {
    // Names the data file, or the built-in copy, so that a line number in the message can be
    // found.
    const std::string source = options.data_file ? *options.data_file : "built-in directory";
    Print(stderr, "lagoonia-rssdir: " + source + ": " + error.what() + "\n");
  } catch (const std::exception& error) {
    Print(stderr, std::string("lagoonia-rssdir: ") + error.what() + "\n");
  }
  // Any other exception from Serve, such as a failed bind, also ends with exit status 1.
  return kExitFailure;
}
