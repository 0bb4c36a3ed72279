#pragma once
// The maker's page of further screensavers, opened by the dialog's "More screensavers" link.

namespace dialog {

inline constexpr const char* kMakersPageAddress = "http://www.velmora-software.example/screensavers/";

}  // namespace dialog
