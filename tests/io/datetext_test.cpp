#include "io/datetext.h"

#include <gtest/gtest.h>

#include <regex>

namespace varkel::io {
namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(DateText, HourWithoutLeadingZeroTheRestTwoDigits) {
    EXPECT_EQ(dateText(at(2026, 12, 21, 9, 5, 7)), "2026-12-21 9:05:07");
    EXPECT_EQ(dateText(at(2027, 1, 2, 0, 0, 0)), "2027-01-02 0:00:00");
    EXPECT_EQ(dateText(at(2030, 10, 31, 23, 59, 59)), "2030-10-31 23:59:59");
}

TEST(DateText, CurrentTimeHasTheSameForm) {
    const std::regex form(R"(\d{4}-\d{2}-\d{2} \d{1,2}:\d{2}:\d{2})");
    EXPECT_TRUE(std::regex_match(currentDateText(), form)) << currentDateText();
}

} // namespace
} // namespace varkel::io
