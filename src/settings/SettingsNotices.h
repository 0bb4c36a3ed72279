#pragma once
// What settings loads have to tell the user, said on standard error, each line once: a run
// loads its settings more than once (the scene, the engine being switched on, the hidden
// dialog), and a file that stays broken should be mentioned only the first time.
#include <string>
#include <vector>

namespace settings {

struct LoadOutcome;

class SettingsNotices {
 public:
  // Says the lines of `outcome` that this object has not said yet: a file that cannot be used,
  // the values that took their defaults and whether they could be written. A load that found
  // the key complete, or a first run that wrote its defaults, has nothing to say.
  void Tell(const LoadOutcome& outcome);

 private:
  std::vector<std::string> said_;
};

}  // namespace settings
