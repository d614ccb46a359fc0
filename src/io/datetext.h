// The date text of the report's closing line.
#pragma once

#include <ctime>
#include <string>

namespace varkel::io {

// Year-month-day and 24-hour time, the hour without a leading zero: "2026-12-21 9:05:07".
std::string dateText(const std::tm& local);

// The local date and time now, in the form of dateText.
std::string currentDateText();

} // namespace varkel::io
