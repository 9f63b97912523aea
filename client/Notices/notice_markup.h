// A notice's text and title as the notice pop-up shows them: the notice's own text never becomes the
// UI kit's markup, and only its web addresses become links, which open only when they are web addresses.
#pragma once

#include <string>

namespace notices {

// The content for the pop-up's markup label: the text kept as text, each http or https address a link
// (shown cut to 300 characters and "..." when longer, the link the whole address).
std::wstring NoticeContentMarkup(const std::wstring& text);
// A title of more than 9 characters breaks after the ninth.
std::wstring NoticeTitle(const std::wstring& title);
// The address of a link's markup text ("href=\"...\"" or "href='...'"; else the text as it stands).
std::wstring NoticeLinkAddress(const std::wstring& linkText);
// Opens a clicked link in the system browser when it is a web address; false otherwise.
bool OpenNoticeLink(const std::wstring& linkText);

}  // namespace notices
