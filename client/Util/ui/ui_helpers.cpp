#include "ui_helpers.h"

#include <cstdlib>
#include <string>

#include "../language.h"
#include "../text_convert.h"
#include "../text_helpers.h"
#include "duilib/UIlib.h"
#include "Util/window_messages.h"
#include "duilib/Core/UIDefine.h"

static_assert(kMsgMenuCommand == WM_MENUCLICK, "menu clicks arrive as the kit posts them");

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

int SetLangTextFitted(CPaintManagerUI* pm, CLabelUI* label, const wchar_t* textId) {
  if (!pm || !label || !textId) return 0;
  LPCTSTR found = CResourceManager::GetInstance()->GetText(textId);
  const std::wstring text = found ? found : textId;
  label->SetText(text.c_str());
  label->SetTextStyle((label->GetTextStyle() & ~DT_SINGLELINE) | DT_WORDBREAK);
  CDPI* dpi = pm->GetDPIObj();
  const RECT pad = label->GetTextPadding();
  RECT rc{0, 0, dpi->Scale(label->GetFixedWidth() - pad.left - pad.right), 100000};
  CRenderEngine::DrawText(nullptr, pm, rc, text.c_str(), 0, label->GetFont(), DT_WORDBREAK | DT_CALCRECT);
  const int height = dpi->ScaleBack(rc.bottom - rc.top) + pad.top + pad.bottom;
  label->SetFixedHeight(height);
  return height;
}

std::int64_t GetGroupIdAttr(CControlUI* control) {
  if (!control) return 0;
  LPCTSTR v = control->GetCustomAttribute(L"groupId");
  return v && *v ? std::wcstoll(v, nullptr, 10) : 0;
}

void SetGroupIdAttr(CControlUI* control, std::int64_t groupId) {
  if (!control) return;
  control->AddCustomAttribute(L"groupId", std::to_wstring(groupId).c_str());
}

void InstallUiKitLanguageBridge() {
  LanguageManager::Instance()->SetUiSwitch([](const std::string& code, const std::string& table) {
    auto* rm = CResourceManager::GetInstance();
    rm->SetLanguage(::Utf8ToWide(code).c_str());
    // A language without a table of its own shows the simplified Chinese texts, never bare ids.
    if (!rm->LoadLanguage(::Utf8ToWide(table).c_str())) rm->LoadLanguage(L"Language\\zh-CN.xml");
  });
  util::SetTextLookup([](const char* id) {
    LPCTSTR text = CResourceManager::GetInstance()->GetText(::Utf8ToWide(id).c_str());
    return text ? W2U(text) : std::string(id);
  });
}
