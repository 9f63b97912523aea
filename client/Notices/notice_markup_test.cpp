// A notice's text shown as text with only its web addresses as links, and the links that may open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Module/WndBase/shell_open.h"
#include "Notices/notice_markup.h"

namespace {

// Each case compares the whole markup, including the invisible word joiner after each "<" and the
// space put before a link. That is why the second case has two spaces there: one from the text,
// one from the markup.
TEST(NoticeMarkup, TextStaysTextAndWebAddressesBecomeLinks) {
  struct Case {
    std::wstring text, markup;
  } cases[] = {
      {L"立减 <b>5</b> 元 & <c #FF0000>红</c>", L"立减 <\u2060b>5<\u2060/b> 元 & <\u2060c #FF0000>红<\u2060/c>"},
      {L"详情见 https://a.example/n?id=1&x=2 。",
       L"详情见  <c #FF015B><f 2><a href=\"https://a.example/n?id=1&x=2\"></f></c> https://a.example/n?id=1&x=2</a> "
       L"。"},
      // An address cannot leave its link: a quote or bracket ends it.
      {L"http://a.example/\"><a href=\"file:///etc\">",
       L" <c #FF015B><f 2><a href=\"http://a.example/\"></f></c> http://a.example/</a>\"><\u2060a "
       L"href=\"file:///etc\">"},
      {L"ftp://files.example/x", L"ftp://files.example/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(notices::NoticeContentMarkup(c.text), c.markup);

  // 18 + 302 makes 320 characters, over the limit of 300: the href must keep all 320 while the
  // visible text is cut and gets "...".
  const std::wstring longAddress = L"https://a.example/" + std::wstring(302, L'x');
  const std::wstring markup = notices::NoticeContentMarkup(longAddress);
  EXPECT_NE(markup.find(L"href=\"" + longAddress + L"\""), std::wstring::npos);
  EXPECT_NE(markup.find(L"> " + longAddress.substr(0, 300) + L"...</a>"), std::wstring::npos);
}

TEST(NoticeMarkup, TitlesBreakAfterTheNinthCharacter) {
  EXPECT_EQ(notices::NoticeTitle(L"一二三四五六七八九十十一"), L"一二三四五六七八九\n十十一");
  // Exactly nine characters is the boundary and gets no line break.
  EXPECT_EQ(notices::NoticeTitle(L"一二三四五六七八九"), L"一二三四五六七八九");
}

TEST(NoticeMarkup, OnlyWebAddressesOpen) {
  std::vector<std::wstring> opened;
  // This opener accepts whatever reaches it, so a false result below must come from the address
  // check before it.
  wndbase::SetShellOpener([&](const std::wstring& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(notices::OpenNoticeLink(L"href=\"https://a.example/n?id=1\""));
  EXPECT_TRUE(notices::OpenNoticeLink(L"href='http://a.example/'"));
  EXPECT_FALSE(notices::OpenNoticeLink(L"href=\"file:///etc/passwd\""));
  // Has no href=, so the text itself is checked as the address.
  EXPECT_FALSE(notices::OpenNoticeLink(L"/usr/bin/xterm"));
  // The opener refers to the local vector and must be removed before that goes out of scope.
  wndbase::SetShellOpener({});
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"https://a.example/n?id=1", L"http://a.example/"}));
}

}  // namespace
