/*
 * Converts the variant that a WMI query yields into text, number, truth value, list or date. The
 * text and number conversions dispatch on the alternative held, while texts share one blank
 * trimming and one number parser. No conversion reports an error: input that does not fit falls
 * back to a neutral result, so callers cannot tell a real 0 from a failed reading.
 */
#include "envcheck/wmi_conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace starsail {

namespace {

// Joins several lambdas into one visitor, so that overload resolution picks the one for the
// alternative held. An alternative that no lambda accepts stops the build.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Lets the lambda types be deduced from the braces, as they cannot be written out.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string_view trimBlanks(std::string_view text) {
  static constexpr std::string_view ideographicBlank = "\xE3\x80\x80";
  // Rounds repeat until one removes nothing, so both kinds of blank may be mixed in any order.
  // Tabs and line breaks stay.
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    if (text.starts_with(' ')) text.remove_prefix(1), trimmed = true;
    if (text.starts_with(ideographicBlank)) text.remove_prefix(ideographicBlank.size()), trimmed = true;
    if (text.ends_with(' ')) text.remove_suffix(1), trimmed = true;
    if (text.ends_with(ideographicBlank)) text.remove_suffix(ideographicBlank.size()), trimmed = true;
  }
  return text;
}

// Converting a double outside the range of int64 is undefined behaviour, so NaN and out-of-range
// values are settled before the cast.
std::int64_t truncated(double value) {
  if (std::isnan(value)) return 0;
  // This constant is 2^63, one above the largest int64, which a double cannot hold exactly; hence
  // the test includes equality.
  if (value >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::trunc(value));
}

double parsed(std::string_view text) {
  text = trimBlanks(text);
  // std::from_chars accepts a minus sign but no plus sign.
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12" gives 12, "12 MB" gives 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The caller must make sure that `at + count` lies within the text. A character that is no digit
// gives -1.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// `month` must be 1 to 12, as it indexes the table.
int daysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::string wmiText(const WmiValue& value) {
  return std::visit(Overloaded{
                        [](std::int32_t n) { return std::to_string(n); },
                        [](std::int64_t n) { return std::to_string(n); },
                        [](double d) {
                          char text[32];
                          const auto [end, error] = std::to_chars(text, text + sizeof text, d);
                          return error == std::errc() ? std::string(text, end) : std::string();
                        },
                        [](bool b) { return std::string(b ? "True" : "False"); },
                        [](const std::string& s) { return std::string(trimBlanks(s)); },
                        [](const std::vector<std::string>&) { return std::string(); },
                        [](WmiNull) { return std::string(); },
                    },
                    value);
}

// Texts pass through a double, so whole numbers are exact up to 2^53.
std::int64_t wmiNumber(const WmiValue& value) {
  return std::visit(Overloaded{
                        [](std::int32_t n) { return std::int64_t(n); },
                        [](std::int64_t n) { return n; },
                        [](double d) { return truncated(d); },
                        [](bool b) { return std::int64_t(b ? 1 : 0); },
                        [](const std::string& s) { return truncated(parsed(s)); },
                        [](const std::vector<std::string>&) { return std::int64_t(0); },
                        [](WmiNull) { return std::int64_t(0); },
                    },
                    value);
}

bool wmiTruth(const WmiValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    const std::string_view t = trimBlanks(*text);
    if (t == "true" || t == "True" || t == "TRUE") return true;
    // Words such as "False" do not parse and so count as 0.
    return parsed(t) != 0;
  }
  if (const auto* b = std::get_if<bool>(&value)) return *b;
  return wmiNumber(value) != 0;
}

int wmiAppendList(const WmiValue& value, std::vector<std::string>& out) {
  const auto* list = std::get_if<std::vector<std::string>>(&value);
  if (!list) return 0;
  out.insert(out.end(), list->begin(), list->end());
  return int(list->size());
}

DateTime cimDateToDate(std::string_view cimText) {
  const DateTime empty;
  cimText = trimBlanks(cimText);
  // The fields up to the seconds take 14 characters, which also keeps the reads below in bounds.
  if (cimText.size() < 14) return empty;
  DateTime d{digits(cimText, 0, 4), digits(cimText, 4, 2), digits(cimText, 6, 2),
             digits(cimText, 8, 2), digits(cimText, 10, 2), digits(cimText, 12, 2)};
  // The -1 for a bad field falls below every lower bound here. The month has to pass before
  // daysInMonth uses it.
  if (d.year < 100 || d.month < 1 || d.month > 12 || d.day < 1 || d.hour < 0 || d.hour > 23 || d.minute < 0 ||
      d.minute > 59 || d.second < 0 || d.second > 59)
    return empty;
  // "20240229" passes because 2024 is a leap year; "20230229" gives the empty date.
  if (d.day > daysInMonth(d.year, d.month)) return empty;
  return d;
}

}  // namespace starsail
