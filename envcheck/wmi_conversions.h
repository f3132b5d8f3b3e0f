// Turning a WMI value into what an operation of SystemInfoQuery answers. A value that never
// arrived is the 32-bit integer 0, so a failed query answers "0", 0 or false.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wmi.h"

namespace starsail {

// A date and time as the management service gives it, in the time of its own offset.
struct DateTime {
  int year = 100, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const DateTime&) const = default;
};

// The value as text, blanks (ASCII and the ideographic blank) trimmed at both ends; numbers in
// decimal, truth values as "True" or "False", null and lists as an empty text.
std::string wmiText(const WmiValue& value);

// The value as a number truncated toward zero; texts are parsed ("2097152"), and what is no
// number gives 0.
std::int64_t wmiNumber(const WmiValue& value);

// The value as a truth value: numbers other than 0, and the texts "true" or a nonzero number.
bool wmiTruth(const WmiValue& value);

// Appends the elements of a list value, untrimmed; returns how many were appended (0 for a
// value that is no list).
int wmiAppendList(const WmiValue& value, std::vector<std::string>& out);

// The date of a CIM date-time text ("yyyymmddHHMMSS.mmmmmm+UUU"; fractions and offset are
// not needed). A text that is not a valid date gives the empty date, 1 January 100, 00:00:00.
DateTime cimDateToDate(std::string_view cimText);

}  // namespace starsail
