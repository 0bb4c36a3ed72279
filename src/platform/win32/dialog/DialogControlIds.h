#pragma once
// The identifiers of the dialog's controls that report to it or that tests look for.

namespace dialog::win32 {

enum ControlId : int {
  kTabsId = 100,
  kLinkId,
  kTransparencyId,
  kShowTimeId,
  kShowWeatherId,
  kShowNewsId,
  kUseProxyId,
  kCountryId,
  kCityId,
  kUnitsId,
  kUrlNewsId,
  kCategoryId,
  kTitleNewsId,
  kProxyServerId,
  kProxyPortId,
  kFeedTitleId,
  kBrightnessId,
  kSoundVolumeId,
  kCancelId,
  kOkId,
};

}  // namespace dialog::win32
