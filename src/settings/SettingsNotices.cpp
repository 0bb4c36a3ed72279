/*
 * Turns a load's outcome into notice lines and says each one on standard error, once per
 * SettingsNotices object. NoticeLines decides the wording; Tell removes repeats by comparing
 * against every line this object has already said in said_.
 */
#include "settings/SettingsNotices.h"

#include <algorithm>

#include "platform/StandardError.h"
#include "settings/SettingsValues.h"

namespace settings {
namespace {

// The lines a load's outcome calls for, each without the program's name and the line end.
std::vector<std::string> NoticeLines(const LoadOutcome& outcome) {
  std::vector<std::string> lines;
  if (!outcome.fileProblem.empty()) lines.push_back(outcome.fileProblem);
  const std::string where = "settings: " + outcome.file.string() + ": ";
  // On a first run, only a failed write of the defaults gets a line; the replaced names are not
  // listed.
  if (outcome.firstRun) {
    if (!outcome.saveError.empty()) {
      lines.push_back(where + "the default settings could not be written (" + outcome.saveError +
                      "); they are used for this run only");
    }
  } else if (!outcome.replaced.empty()) {
    // Joins the replaced names with commas, e.g. Brightness then Port gives "Brightness, Port".
    std::string names;
    for (const std::string_view name : outcome.replaced) {
      if (!names.empty()) names += ", ";
      names += name;
    }
    if (outcome.saveError.empty()) {
      lines.push_back(where + "replaced missing or invalid " + names + " with their defaults");
    } else {
      lines.push_back(where + "missing or invalid " + names +
                      ": their defaults are used for this run only, since the file could not be written (" +
                      outcome.saveError + ")");
    }
  }
  return lines;
}

}  // namespace

void SettingsNotices::Tell(const LoadOutcome& outcome) {
  for (std::string& line : NoticeLines(outcome)) {
    // Whole lines are compared, so an identical notice from a later load on the same object is
    // skipped.
    if (std::find(said_.begin(), said_.end(), line) != said_.end()) continue;
    platform::LogLine(line);
    said_.push_back(std::move(line));
  }
}

}  // namespace settings
