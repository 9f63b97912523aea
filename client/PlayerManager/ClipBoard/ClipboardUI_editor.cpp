// The clipboard window's editor of numbered lines.
#include <algorithm>

#include "PlayerManager/ClipBoard/ClipboardUI.h"
#include "PlayerManager/ClipBoard/clip_lines.h"
#include "PlayerManager/ClipBoard/clip_texts.h"
#include "Util/text_convert.h"
#include "duilib/Control/UIEdit.h"
#include "win/clipboard.h"

using namespace DuiLib;

namespace {

constexpr DWORD kLineColour = 0xFF4A4A4A;
constexpr DWORD kLineBorderColour = 0xFFD7D7DE;
constexpr int kLineFont = 13;
constexpr int kLastLineHeightDirect = 230;
constexpr int kLastLineHeight = 331;

std::wstring Text(const char* id) { return clip_texts::Text(id); }
std::wstring Format(const char* id, int n) { return clip_texts::WithCount(id, n); }

}  // namespace

std::vector<CRichEditUI*> ClipboardUI::Lines() const {
  std::vector<CRichEditUI*> lines;
  auto* box = dynamic_cast<CContainerUI*>(const_cast<CPaintManagerUI&>(m_pm).FindControl(_T("vlay_list")));
  if (!box) return lines;
  for (int i = 0; i < box->GetCount(); ++i) {
    if (auto* line = dynamic_cast<CRichEditUI*>(box->GetItemAt(i))) lines.push_back(line);
  }
  return lines;
}

int ClipboardUI::NumberedLineCount() const { return static_cast<int>(Lines().size()) - 1; }

CRichEditUI* ClipboardUI::AddLine(int index) {
  auto* box = dynamic_cast<CContainerUI*>(m_pm.FindControl(_T("vlay_list")));
  if (!box) return nullptr;
  auto* line = new CRichEditUI();
  line->SetName(_T("edit_text"));
  line->SetWordWrap(true);
  line->SetWantReturn(true);
  line->SetTextColor(kLineColour);
  line->SetFont(kLineFont);
  line->SetTextPadding(RECT{10, 10, 10, 10});
  line->SetAttribute(_T("bordersize"), _T("0,0,0,1"));
  line->SetBorderColor(kLineBorderColour);
  if (!box->AddAt(line, index)) box->Add(line);
  return line;
}

void ClipboardUI::EnsureFirstLine() {
  if (!Lines().empty()) return;
  if (CRichEditUI* line = AddLine(0)) {
    line->SetTipValue(Text("id_text_enter_content_to_paste").c_str());
    line->SetTipValueColor(kLineColour);
  }
}

void ClipboardUI::RemoveLines() {
  if (auto* box = dynamic_cast<CContainerUI*>(m_pm.FindControl(_T("vlay_list")))) box->RemoveAll();
}

void ClipboardUI::Renumber() {
  const auto lines = Lines();
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::wstring text = lines[i]->GetText().GetData();
    const std::wstring numbered = clip_lines::Prefix(static_cast<int>(i) + 1) + clip_lines::StripPrefix(text);
    if (numbered != text) lines[i]->SetText(numbered.c_str());
  }
  SetControlText(Format("id_text_current_line_number", NumberedLineCount()).c_str(), L"lab_char_amount");
  FitHeights();
}

void ClipboardUI::FitHeights() {
  const auto lines = Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i + 1 == lines.size()) {
      lines[i]->SetFixedHeight(screenDirect_ == 1 ? kLastLineHeightDirect : kLastLineHeight);
    } else {
      lines[i]->SetFixedHeight(20 * std::max(1, lines[i]->GetLineCount()) + 20);
    }
  }
}

void ClipboardUI::OnLineChanged(CRichEditUI* line) {
  auto lines = Lines();
  const auto at = std::find(lines.begin(), lines.end(), line);
  if (at == lines.end()) return;
  const size_t index = static_cast<size_t>(at - lines.begin());
  const bool last = index + 1 == lines.size();
  const std::wstring text = line->GetText().GetData();
  const auto pieces = clip_lines::SplitAtBreaks(text);
  if (pieces.size() > 1) {
    line->SetText(pieces[0].c_str());
    size_t count = lines.size();
    int insertAt = static_cast<int>(index) + 1;
    for (size_t p = 1; p < pieces.size() && count < clip_lines::kMaxLines; ++p) {
      if (pieces[p].empty()) continue;
      AddLine(insertAt++)->SetText(pieces[p].c_str());
      ++count;
    }
    // The edited line was the open last one: it becomes numbered and a new last line opens.
    if (last && count < clip_lines::kMaxLines) AddLine(insertAt);
  } else {
    const size_t prefix = clip_lines::PrefixLength(text);
    if (text.size() - prefix > clip_lines::kLineWarnChars) {
      line->SetText(text.substr(0, prefix + clip_lines::kLineKeepChars).c_str());
      Report("pastelimittoast_single_show");
      Tip("id_text_max_single_line_input");
      if (lines.size() < clip_lines::kMaxLines) AddLine(static_cast<int>(index) + 1);
    }
  }
  Renumber();
}

void ClipboardUI::OnLineLeft(CRichEditUI* line) {
  auto lines = Lines();
  const auto at = std::find(lines.begin(), lines.end(), line);
  if (at == lines.end()) return;
  const bool last = at + 1 == lines.end();
  const std::wstring text = line->GetText().GetData();
  if (!clip_lines::StripPrefix(text).empty()) Report("pasteboarddialog_write_report");
  if (!last && clip_lines::StripPrefix(text).empty()) {
    if (auto* box = dynamic_cast<CContainerUI*>(m_pm.FindControl(_T("vlay_list")))) {
      box->Remove(line, true);
      m_pm.AddDelayedCleanup(line);
    }
  }
  Renumber();
}

void ClipboardUI::PasteFromClipboard() {
  auto* line = dynamic_cast<CRichEditUI*>(m_pm.GetFocus());
  if (!line || line->GetName() != _T("edit_text")) return;
  std::wstring text;
  if (::OpenClipboard(m_hWnd)) {
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(data))) text = p;
      ::GlobalUnlock(data);
    } else if (HANDLE ansi = ::GetClipboardData(CF_TEXT)) {
      if (const auto* p = static_cast<const char*>(::GlobalLock(ansi))) text = ::Utf8ToWide(::AnsiToUtf8(p));
      ::GlobalUnlock(ansi);
    }
    ::CloseClipboard();
  }
  if (text.empty()) return;
  line->ReplaceSel(text.c_str());
  OnLineChanged(line);
}
