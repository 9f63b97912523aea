#include "Purchase/order_rows.h"

#include <ctime>
#include <cwchar>

namespace purchase {

bool IsFailedPadOrder(int s) {
  switch (s) {
    case 1:
    case 4:
    case 6:
    case 7:
    case 8:
    case 12:
    case 14:
    case 18:
    case 19:
    case 22:
    case 25: return true;
    default: return false;
  }
}

std::wstring OrderTimeText(int64_t ms) {
  const std::time_t t = static_cast<std::time_t>(ms / 1000 + 8 * 3600);
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) return {};
  wchar_t text[64];
  std::wcsftime(text, 64, L"%Y/%m/%d %H:%M:%S", &tm);
  return text;
}

std::wstring OrderPriceText(int hundredths) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%.2f", hundredths / 100.0);
  return text;
}

}  // namespace purchase
