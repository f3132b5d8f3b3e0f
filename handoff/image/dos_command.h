// What DOS can read of the Ghost command in dos.txt: DOS hands a program at most 126 characters
// after its name (the rest is cut, and with it switches or a digit of a partition number), and
// the batch reads "%" as the start of a variable.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "handoff/step_result.h"

namespace starsail {

inline constexpr std::size_t dosCommandTailLimit = 126;

// The length of the text after the program name on the batch text's last line, as the program
// receives it ("%%" arrives as one "%").
std::size_t dosCommandTailLength(std::string_view batchText);

// The path as a batch file must hold it: every "%" doubled.
std::string escapedForBatch(std::string_view path);

// Builds the batch text for the image path (`batchFor` takes the path after its drive, escaped
// for the batch) so that its command fits DOS: with the path as it is, else with its short 8.3
// form (the file's, or its folder's and the name when the file is yet to be written). Refused,
// with a notice that names the limit, when neither fits.
StepResult batchTextThatFits(const std::string& imagePath, const std::function<std::string(const std::string&)>& batchFor,
                             std::string& batchText);

}  // namespace starsail
