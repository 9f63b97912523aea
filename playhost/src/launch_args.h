// The launch text on the host's command line: every argument of 100
// characters or more, in order, joined by one blank.
#pragma once

#include <string>
#include <vector>

std::string JoinLaunchArguments(const std::vector<std::string>& arguments);
// The process's own arguments (the program name excluded), logged masked.
std::vector<std::string> ProcessArguments();
// Whole-text decimal numbers: optional sign, digits, nothing else.
bool ReadDecimal(const std::string& text, int* value);
