#include "log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>

namespace qvplay {

namespace {
std::mutex g_lock;
std::string g_folder;
}  // namespace

void SetLogFolder(const char* folder) {
  std::lock_guard lock(g_lock);
  g_folder = folder ? folder : "";
  if (!g_folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(g_folder, ec);
  }
}

void Log(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);

  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

  std::lock_guard lock(g_lock);
  FILE* out = stderr;
  if (!g_folder.empty()) {
    char name[32];
    strftime(name, sizeof name, "qvplay_%Y%m%d.log", &local);
    out = std::fopen((std::filesystem::path(g_folder) / name).c_str(), "a");
    if (!out) return;
  }
  std::fprintf(out, "%s.%03ld [qvplay] %s\n", stamp, now.tv_nsec / 1000000, text);
  if (out != stderr) std::fclose(out);
}

}  // namespace qvplay
