// Times as text: the six fields of a time, and the table of parts and formats the backup's
// default file name is made with.
#pragma once
#include <optional>
#include <string>

#include "platform/system.h"

namespace starsail {

struct TimeFields {
  std::string year, month, day, hour, minute, second;  // all but the year two digits
};
TimeFields splitTimeFields(const LocalTime& time);

// part 0 date and time, 1 date, 2 month and day, 3 time, 4 hour and minute, 5 minute and
// second; format 0 with the unit words (年月日时分秒), 1 with "-" and ":", 2 with "/", 3 digits
// only. Without a time, the current local time. Any other part or format gives
// "时间_到文本() 命令参数填写有误".
std::string 时间_到文本(std::optional<LocalTime> time, int part, int format);

}  // namespace starsail
