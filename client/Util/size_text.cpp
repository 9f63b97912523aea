#include "size_text.h"

#include <cstdio>

#include "text_convert.h"

namespace {

std::wstring Fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), format, v);
  return Utf8ToWide(buf);
}

}  // namespace

namespace CommonUtil {

std::wstring FormatFileSize(std::int64_t size) {
  if (size <= 0) return L"0.00K";
  if (size < 1048576) return Fmt("%.2fK", static_cast<float>(size / 1024.0));
  if (size >= (1LL << 30)) return Fmt("%.2fG", static_cast<float>(size / static_cast<double>(1LL << 30)));
  return Fmt("%.2fM", static_cast<float>(size / 1048576.0));
}

std::wstring FormatSizeGbMb(std::int64_t size) {
  auto p = FormatSizeGbMbW(size);
  return Fmt("%.2f", p.first) + p.second;
}

std::pair<double, std::wstring> FormatSizeGbMbW(std::int64_t size) {
  if (size < (1LL << 30)) return {size / 1048576.0, L"MB"};
  return {size / static_cast<double>(1LL << 30), L"GB"};
}

}  // namespace CommonUtil
