// The launch text on the host's command line: every argument of 100
// characters or more, in order, joined by one blank. The main client hands
// the whole text over in a private file named by the launch-file option; the
// command line then shows it without its secrets.
#pragma once

#include <optional>
#include <string>
#include <vector>

std::string JoinLaunchArguments(const std::vector<std::string>& arguments);
// The launch text: the launch file's when an argument names one (empty when that file is refused), else the
// joined arguments.
std::string LaunchText(const std::vector<std::string>& arguments);
// The process's own arguments (the program name excluded), logged masked.
std::vector<std::string> ProcessArguments();
// Whole-text decimal numbers: optional sign, digits, nothing else.
bool ReadDecimal(const std::string& text, int* value);
