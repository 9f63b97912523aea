// Small helpers of the common utilities that work on UI kit controls.
#pragma once

#include <cstdint>

namespace DuiLib {
class CControlUI;
class CEditUI;
class CLabelUI;
class CPaintManagerUI;
}  // namespace DuiLib

namespace CommonUtil {
// Cuts the edit's text at the first character that takes the count above 50
// (2 per character U+4E00-U+9FA5, 1 for others) and puts the caret at the end.
void LimitEditText(DuiLib::CEditUI* edit);
// Fixed width = text width in the label's font + left and right text padding,
// in skin units (turned back from the screen's DPI scale).
void FitLabelWidth(DuiLib::CPaintManagerUI* pm, DuiLib::CLabelUI* label);
}  // namespace CommonUtil

// Sets the label's text from the language table entry of the id, wraps it at
// the label's fixed width and fits the height to it; answers that height in
// skin units.
int SetLangTextFitted(DuiLib::CPaintManagerUI* pm, DuiLib::CLabelUI* label, const wchar_t* textId);

// Connects the interface languages to the UI kit's resource manager: the
// language switch sets its code and loads "Language\<code>.xml"; text ids
// resolve through its table.
void InstallUiKitLanguageBridge();

// The control's custom attribute "groupId" as a 64-bit number (0 when absent or empty).
std::int64_t GetGroupIdAttr(DuiLib::CControlUI* control);
void SetGroupIdAttr(DuiLib::CControlUI* control, std::int64_t groupId);
