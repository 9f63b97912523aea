#include "Notices/notice_markup.h"

#include <regex>

#include "Module/WndBase/shell_open.h"

namespace notices {
namespace {

// The UI kit reads "<x ...>" as a tag; a word joiner after each "<" of the notice's own text makes it
// no tag, and shows nothing.
std::wstring Plain(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    out += c;
    if (c == L'<') out += L'\u2060';
  }
  return out;
}

}  // namespace

std::wstring NoticeContentMarkup(const std::wstring& text) {
  // Only web addresses become links: nothing else would open.
  static const std::wregex kAddress(L"(http|https)://[a-zA-Z0-9/#~$:&_%?.=-]+");
  std::wstring out;
  auto begin = std::wsregex_iterator(text.begin(), text.end(), kAddress);
  size_t last = 0;
  for (auto it = begin; it != std::wsregex_iterator(); ++it) {
    const size_t at = static_cast<size_t>(it->position());
    const std::wstring address = it->str();
    out += Plain(text.substr(last, at - last));
    const std::wstring shown = address.size() > 300 ? address.substr(0, 300) + L"..." : address;
    out += L" <c #FF015B><f 2><a href=\"" + address + L"\"></f></c> " + shown + L"</a>";
    last = at + address.size();
  }
  out += Plain(text.substr(last));
  return out;
}

std::wstring NoticeTitle(const std::wstring& title) {
  if (title.size() <= 9) return title;
  return title.substr(0, 9) + L"\n" + title.substr(9);
}

std::wstring NoticeLinkAddress(const std::wstring& linkText) {
  for (const wchar_t quote : {L'"', L'\''}) {
    const std::wstring start = std::wstring(L"href=") + quote;
    const size_t at = linkText.find(start);
    if (at == std::wstring::npos) continue;
    const size_t from = at + start.size();
    const size_t end = linkText.find(quote, from);
    return linkText.substr(from, end == std::wstring::npos ? std::wstring::npos : end - from);
  }
  return linkText;
}

bool OpenNoticeLink(const std::wstring& linkText) { return wndbase::OpenWebAddress(NoticeLinkAddress(linkText)); }

}  // namespace notices
