// The one question before a reinstall restarts the machine: a countdown box whose first button
// confirms, also when the countdown runs out. The DOS route and the modern route both ask it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace starsail {

inline constexpr std::string_view reinstallQuestion = "确认之后将会执行系统重装命令并自动重启，是否确认系统重装操作？";
inline constexpr std::string_view confirmButton = "确认执行";
inline constexpr std::string_view cancelButton = "取消操作";

// The box with the text and the buttons (the last one cancels); the number of the button chosen,
// from 1.
int askReinstallConfirmation(std::string text, std::vector<std::string> buttons);

// The DOS route's question, with the note (an image that could not be checked) below it; true
// when confirmed.
bool confirmReinstall(std::string_view note);

}  // namespace starsail
