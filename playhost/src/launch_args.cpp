#include "launch_args.h"

#include <cerrno>
#include <cstdlib>

#include "PlaySingleApi.h"
#include "PlaySlot/launch_file.h"
#include "win/process.h"
#include "win/utf.h"

namespace {
constexpr size_t kMinLaunchArgument = 100;
}  // namespace

std::string JoinLaunchArguments(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& a : arguments) {
    if (a.size() < kMinLaunchArgument) continue;
    if (!joined.empty()) joined += ' ';
    joined += a;
  }
  return joined;
}

std::string LaunchText(const std::vector<std::string>& arguments) {
  const std::string option = play::kLaunchFileOption;
  for (const std::string& a : arguments) {
    if (a.rfind(option, 0) != 0) continue;
    if (auto text = play::TakeLaunchFile(a.substr(option.size()))) return *text;
    PlaySingleHandler::SLOGE("launch file refused");
    return {};
  }
  return JoinLaunchArguments(arguments);
}

std::vector<std::string> ProcessArguments() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> out;
  for (int i = 1; argv && i < count; ++i) {
    std::string narrow = zu::win::utf::WideToUtf8(argv[i]);
    // The text carries the user's session: the log gets its size only.
    PlaySingleHandler::SLOG("%d cmd param: %zu characters\n", count, narrow.size());
    out.push_back(std::move(narrow));
  }
  if (argv) LocalFree(argv);
  return out;
}

bool ReadDecimal(const std::string& text, int* value) {
  if (text.empty()) return false;
  const char first = text[0];
  if (!(first >= '0' && first <= '9') && first != '-' && first != '+') return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  *value = static_cast<int>(v);
  return true;
}
