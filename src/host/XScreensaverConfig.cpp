#include "host/XScreensaverConfig.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One line of the list: "[-] [GL:] command args \n\" (the visual and the escapes dropped).
bool RunsLagoonia(std::string line) {
  line = Trim(line);
  if (line.starts_with("programs:")) line = Trim(line.substr(9));
  while (line.ends_with("\\")) line = Trim(line.substr(0, line.size() - 1));
  if (line.ends_with("\\n")) line = Trim(line.substr(0, line.size() - 2));
  if (line.starts_with("-")) line = Trim(line.substr(1));
  // An entry may name a visual first: "GL:", "default:" and so on.
  const std::size_t colon = line.find(':');
  const std::size_t space = line.find_first_of(" \t");
  if (colon != std::string::npos && (space == std::string::npos || colon < space)) line = Trim(line.substr(colon + 1));
  const std::string program = line.substr(0, line.find_first_of(" \t"));
  return program == "lagoonia" || program.ends_with("/lagoonia");
}

std::string EntryLine(bool continued) {
  return std::string("\t\t\t\t") + kXScreensaverCommand + "\t\t\t\t    \\n" + (continued ? "\\" : "");
}

}  // namespace

std::string WithLagooniaEntry(const std::string& text, bool& added) {
  std::vector<std::string> lines = SplitLines(text);
  std::size_t header = 0;
  while (header < lines.size() && !Trim(lines[header]).starts_with("programs:")) ++header;
  added = true;
  if (header == lines.size()) {
    std::string result = text;
    if (!result.empty() && !result.ends_with('\n')) result += '\n';
    return result + "programs:\t\t\t\t\t\t\t\t      \\\n" + EntryLine(false) + "\n";
  }
  // The list goes on while its lines end with a backslash.
  std::size_t last = header;
  while (last < lines.size() && lines[last].ends_with("\\")) ++last;
  for (std::size_t i = header; i <= last && i < lines.size(); ++i) {
    if (RunsLagoonia(lines[i])) {
      added = false;
      return text;
    }
  }
  if (last == lines.size() || Trim(lines[last]).empty()) {
    // The list ends with a continued line (then a blank line or the end of the file).
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last), EntryLine(false));
  } else if (last == header) {
    // "programs:" with nothing on it: a list of ours.
    lines[header] = Trim(lines[header]) + "\t\\";
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(header + 1), EntryLine(false));
  } else {
    // The last entry gets a continuation and ours follows it.
    std::string& final = lines[last];
    const std::string trimmed = Trim(final);
    final = final.substr(0, final.find_last_not_of(" \t") + 1) + (trimmed.ends_with("\\n") ? "\\" : " \\n\\");
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), EntryLine(false));
  }
  std::string result;
  for (const std::string& line : lines) result += line + '\n';
  if (!text.empty() && !text.ends_with('\n')) result.pop_back();
  return result;
}

XScreensaverEntry AddLagooniaEntry(const std::filesystem::path& path) {
  std::error_code error;
  const bool exists = std::filesystem::exists(path, error);
  std::string text;
  if (exists) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream content;
    content << in.rdbuf();
    text = content.str();
  }
  bool added = false;
  const std::string updated = WithLagooniaEntry(text, added);
  if (!added) return XScreensaverEntry::AlreadyThere;
  // Written beside it and renamed over it: the daemon never reads half a file.
  const std::filesystem::path temporary = path.string() + ".lagoonia-" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << updated;
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      throw std::runtime_error("cannot write " + temporary.string());
    }
  }
  if (exists) {
    std::filesystem::permissions(temporary, std::filesystem::status(path, error).permissions(), error);
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw std::runtime_error("cannot replace " + path.string());
  }
  return exists ? XScreensaverEntry::Added : XScreensaverEntry::FileCreated;
}
