#include "backup/time_text.h"

#include <cstdio>

namespace starsail {
namespace {

std::string twoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

TimeFields splitTimeFields(const LocalTime& t) {
  return {std::to_string(t.year), twoDigits(t.month), twoDigits(t.day),
          twoDigits(t.hour),      twoDigits(t.minute), twoDigits(t.second)};
}

std::string 时间_到文本(std::optional<LocalTime> time, int part, int format) {
  if (part < 0 || part > 5 || format < 0 || format > 3) return "时间_到文本() 命令参数填写有误";
  const LocalTime t = time.value_or(localTime());
  const TimeFields f = splitTimeFields(t);
  if (part == 0 && format == 0) {
    // The runtime's own long form: no leading zeros, the unit words between.
    return std::to_string(t.year) + "年" + std::to_string(t.month) + "月" + std::to_string(t.day) + "日" +
           std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分" + std::to_string(t.second) + "秒";
  }
  // Each format's separators: inside a date, inside a time, and between date and time.
  struct Separators {
    const char* date[3];  // after year, after month, after day
    const char* time[3];  // after hour, after minute, after second
    const char* between;
  };
  static const Separators formats[4] = {
      {{"年", "月", "日"}, {"时", "分", "秒"}, ""},
      {{"-", "-", ""}, {":", ":", ""}, " "},
      {{"/", "/", ""}, {"/", "/", ""}, " "},
      {{"", "", ""}, {"", "", ""}, ""},
  };
  const Separators& s = formats[format];
  const std::string date = f.year + s.date[0] + f.month + s.date[1] + f.day + s.date[2];
  switch (part) {
    case 0: return date + s.between + f.hour + s.time[0] + f.minute + s.time[1] + f.second + s.time[2];
    case 1: return date;
    case 2: return f.month + s.date[1] + f.day + s.date[2];
    case 3: return f.hour + s.time[0] + f.minute + s.time[1] + f.second + s.time[2];
    case 4: return f.hour + s.time[0] + f.minute + (format == 0 ? s.time[1] : "");
    default: return f.minute + s.time[1] + f.second + s.time[2];
  }
}

}  // namespace starsail
