// Expansion of date-and-time patterns in the name of a results file, so that a scheduled run can
// write a new file each time: "log_%yyyymmdd_HHMM%.txt" on 9 June 2001 at 12:30 becomes
// "log_20010609_1230.txt".
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace clientframe {

// Every section between two "%" is a pattern: "dd" day, "mm" month, "yyyy" or "yy" year, "HH" hour
// (00-23), "MM" minutes, "SS" seconds, replaced in that order, case-sensitive. A section is replaced
// (its "%" signs dropped) only when no pattern occurs twice, not both "yyyy" and "yy" occur, and
// the result is only digits and "_". Any other section, and a "%" without a partner, is copied as
// it stands; the "%" that closed a rejected section may open the next one.
// `now` is the local time to use (the caller reads the clock, which keeps this testable).
[[nodiscard]] std::string ExpandOutputFileName(std::string_view name, const std::tm& now);

} // namespace clientframe
