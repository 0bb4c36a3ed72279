/*
 * ReadFeedCommand loads the stored settings for their proxy, fetches the address with the
 * configured HTTP client and parses the body as the ticker does. It prints the feed's name, link
 * and headlines, or one reason on standard error with exit code 1.
 */
#include "host/ReadFeedCommand.h"

#include <cstdio>
#include <exception>

#include "feeds/FeedClient.h"
#include "feeds/NewsFeed.h"
#include "platform/StandardError.h"
#include "platform/TNMHTTP.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsValues.h"

namespace {

int Fail(const std::string& address, const std::string& why) {
  platform::LogLine("--read-feed " + address + ": " + why);
  return 1;
}

}  // namespace

int ReadFeedCommand(const std::string& address) {
  // The settings as every mode reads them (a first run writes the defaults): the proxy.
  settings::SettingsValues values;
  try {
    // Loading the settings can throw, and a first run writes the defaults here.
    settings::LoadSettings(settings::kBrandName, settings::kSSName, values);
  } catch (const std::exception& error) {
    return Fail(address, std::string("the settings: ") + error.what());
  }
  platform::TNMHTTP client;
  try {
    feeds::ConfigureFeedClient(client, values.UseProxy, values.Proxy, values.Port);
    client.Get(address);
  } catch (const std::exception& error) {
    return Fail(address, error.what());
  }
  const feeds::NewsReading reading = feeds::ReadNewsDocument(client.Body, client.ContentType, address);
  if (!reading.accepted) {
    // The HTTP status is checked only after the document is rejected, so an error status whose
    // body is a whole feed still prints the feed.
    if (client.StatusCode >= 400) return Fail(address, "HTTP status " + std::to_string(client.StatusCode));
    return Fail(address, client.Body.empty() ? "not a feed: the answer is empty"
                                             : "not a feed: no whole RSS, RSS 1.0 (RDF) or Atom document");
  }
  std::printf("title: %s\nlink: %s\n", reading.name.c_str(), reading.link.c_str());
  for (const std::string& title : reading.titles) std::printf("item: %s\n", title.c_str());
  // A failed flush, such as a closed pipe, turns a printed feed into exit code 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
