#include "devicelist/name_filter.h"

#include <string_view>

#include "Util/text_helpers.h"

namespace devlist {

bool IsNameChar(wchar_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  return std::wstring_view(L"\\/:*?\"<>|").find(c) == std::wstring_view::npos;
}

std::wstring FilterTypedName(const std::wstring& typed) {
  std::wstring text = CommonUtil::LimitText(typed);
  if (!text.empty() && !IsNameChar(text.back())) text.pop_back();
  return text;
}

void FilterNameEdit(DuiLib::CEditUI* edit) {
  if (!edit) return;
  const std::wstring typed = edit->GetText().GetData();
  const std::wstring kept = FilterTypedName(typed);
  if (kept == typed) return;
  edit->SetText(kept.c_str());
  const long end = static_cast<long>(kept.size());
  edit->SetSel(end, end);
}

}  // namespace devlist
