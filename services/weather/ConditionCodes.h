#pragma once
// The weather feed's condition codes (0 to 47, 3200 for "not available") with their published
// texts, and the mapping from the WMO weather codes that the forecast service reports.
#include <string_view>

namespace weather {

constexpr int kConditionNotAvailable = 3200;

// The condition code for a WMO weather code; clear, mainly clear and partly cloudy skies have a
// night picture when `isDay` is false. A code the service does not document gives 3200.
int ConditionFromWmo(int wmoCode, bool isDay);

// The published text of a condition code ("Sunny", "Freezing Drizzle"); "not available" for
// 3200 and any code outside the table.
std::string_view ConditionText(int conditionCode);

}  // namespace weather
