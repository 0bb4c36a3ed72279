#pragma once
// The dialog's fixed texts that every view shows alike, blanks and all.

namespace dialog {

// The Configuration tab's notes: the runs of blanks push "- F2" and "- F3" to lines of their own.
inline constexpr const char* kNotesText =
    "NOTES:  While screensaver is running, you can press:"
    "                                 - F2 - for obtaining the detailed information of news"
    "                        - F3 - for obtaining the detailed information of weather";

// The note under the Weather tab's lists.
inline constexpr const char* kWeatherNoteText =
    "NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall "
    "in your computer, you must allow access to Internet for this screensaver. Don't be alarmed: this "
    "screensaver does not contain any adware or spyware.";

// The note at the foot of the RSS News tab.
inline constexpr const char* kRssNoteText =
    "NOTE: If you already have the URL of a RSS feed, you can  type it in the \"URL News\" field. Or you can "
    "choose  any Title News from Category. Direct Internet access is required.";

// What the current feed's title shows until the tab has asked for it.
inline constexpr const char* kFeedTitleDesignText = "Not Available  ";

}  // namespace dialog
