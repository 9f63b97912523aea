// Edits and rich edits: limits in UTF-16 units, number-only input, appending,
// scrolling to the end, wrapped line counts and coloured ranges.
#include <gtest/gtest.h>

#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {
void Type(CControlUI* c, wchar_t ch) {
  TEventUI e;
  e.Type = UIEVENT_CHAR;
  e.chKey = ch;
  c->Event(e);
}
}  // namespace

TEST(Edit, LimitCountsUtf16UnitsAndNumberOnlyDropsOthers) {
  CPaintManagerUI pm;
  auto* edit = new CEditUI;
  pm.AttachDialog(edit);
  edit->SetMaxChar(3);
  for (wchar_t ch : {L'a', static_cast<wchar_t>(0x1F600), L'b'}) Type(edit, ch);
  EXPECT_EQ(edit->GetText(), std::wstring(L"a") + static_cast<wchar_t>(0x1F600));  // the emoji takes two units

  edit->SetText(L"");
  edit->SetMaxChar(10);
  edit->SetNumberOnly(true);
  for (wchar_t ch : std::wstring(L"1a2-3")) Type(edit, ch);
  EXPECT_EQ(edit->GetText(), L"123");
  edit->SetReadOnly(true);
  Type(edit, L'4');
  EXPECT_EQ(edit->GetText(), L"123");
}

TEST(RichEdit, AppendsScrollsToTheEndAndCountsWrappedLines) {
  CPaintManagerUI pm;
  pm.SetInitSize(200, 60);
  auto* re = new CRichEditUI;
  re->EnableScrollBar();
  re->SetReadOnly(true);
  pm.AttachDialog(re);
  for (int i = 0; i < 9; ++i) re->AppendText(L"line\n");
  re->AppendText(L"last");
  pm.UpdateLayout();
  EXPECT_EQ(re->GetLineCount(), 10);
  ASSERT_GT(re->GetScrollRange().cy, 0);
  re->EndDown();
  EXPECT_EQ(re->GetScrollPos().cy, re->GetScrollRange().cy);
  Type(re, L'x');  // read-only: the program appends, the user does not type
  EXPECT_EQ(re->GetText().Right(4), L"last");

  re->SetText(L"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii");
  EXPECT_GT(re->GetLineCount(), 1);
  re->SetWordWrap(false);
  EXPECT_EQ(re->GetLineCount(), 1);

  re->SetSel(5, 9);
  re->SetSelectionCharColor(0x00F93959);
  ASSERT_EQ(re->GetColorRanges().size(), 1u);
  EXPECT_EQ(re->GetColorRanges()[0].color, 0xFF5939F9u);
  EXPECT_EQ(re->GetColorRanges()[0].start, 5);
  EXPECT_NE(pm.Render(), nullptr);
}
