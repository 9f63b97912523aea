#include "ui_helpers.h"

#include <cstdlib>
#include <string>

#include "../common_util.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace CommonUtil {

void LimitEditText(CEditUI* edit) {
  if (!edit) return;
  const std::wstring text = edit->GetText().GetData();
  const std::wstring kept = LimitText(text);
  if (kept.size() == text.size()) return;
  edit->SetText(kept.c_str());
  const long end = static_cast<long>(kept.size());
  edit->SetSel(end, end);
}

void FitLabelWidth(CPaintManagerUI* pm, CLabelUI* label) {
  if (!pm || !label) return;
  TFontInfo* font = pm->GetFontInfo(label->GetFont());
  const int textWidth = CRenderEngine::MeasureTextWidth(font, label->GetText().GetData());
  const RECT pad = label->GetTextPadding();
  CDPI* dpi = pm->GetDPIObj();
  label->SetFixedWidth(dpi->ScaleBack(textWidth) + dpi->ScaleBack(pad.left) + dpi->ScaleBack(pad.right));
}

}  // namespace CommonUtil

std::int64_t GetGroupIdAttr(CControlUI* control) {
  if (!control) return 0;
  LPCTSTR v = control->GetCustomAttribute(L"groupId");
  return v && *v ? std::wcstoll(v, nullptr, 10) : 0;
}

void SetGroupIdAttr(CControlUI* control, std::int64_t groupId) {
  if (!control) return;
  control->AddCustomAttribute(L"groupId", std::to_wstring(groupId).c_str());
}
