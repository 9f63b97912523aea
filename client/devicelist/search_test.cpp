// The search board's terms, the view bar's fitting and the pop-ups' placement.
#include <gtest/gtest.h>

#include "devicelist/PopGroupListUI.h"
#include "devicelist/search_terms.h"
#include "devicelist/view_menu_layout.h"

namespace {

std::wstring Lines(int n, const wchar_t* end = L"\n") {
  std::wstring text;
  for (int i = 1; i <= n; ++i) text += L"pad-" + std::to_wstring(i) + (i < n ? end : L"");
  return text;
}

TEST(SearchTerms, BatchTextGivesOneNameALineWithoutBlanksOrLineEnds) {
  const struct {
    std::wstring text;
    std::vector<std::string> names;
  } cases[] = {
      {L"", {}},
      {L"a\r\nb\r\n", {"a", "b"}},
      {L"\n\n a \n\r\nb", {" a ", "b"}},
      {L"名字\n", {"名字"}},
      {std::wstring(600, L'x'), {std::string(500, 'x')}},
  };
  for (const auto& c : cases) EXPECT_EQ(devlist::BatchNames(c.text), c.names) << devlist::BatchNames(c.text).size();
}

TEST(SearchTerms, ABatchTextOfMoreThan500LinesIsCutTo500) {
  for (const wchar_t* end : {L"\n", L"\r\n"}) {
    std::wstring text = Lines(501, end);
    EXPECT_TRUE(devlist::CutToLines(text, devlist::kMaxBatchLines));
    const auto names = devlist::BatchNames(text);
    ASSERT_EQ(names.size(), 500u);
    EXPECT_EQ(names.back(), "pad-500");
    EXPECT_EQ(text, Lines(500, end));  // no line end left dangling after the last line
    EXPECT_FALSE(devlist::CutToLines(text, devlist::kMaxBatchLines));
  }
  EXPECT_FALSE(devlist::PassesStringCheck(L"a\x01z"));
  EXPECT_TRUE(devlist::PassesStringCheck(L"a\r\nb\tc 名"));
}

TEST(SearchTerms, FilterChoicesShowNamesInListOrderAndKeepEveryTickedCode) {
  const struct {
    int kind;
    std::vector<bool> ticked;
    std::wstring text;
    std::string codes;
  } cases[] = {
      {devlist::kFilterGrade, {true, true, true, true}, L"等级", "1,5,6,7"},
      {devlist::kFilterGrade, {false, true, false, true}, L"GVIP/XVIP", "5,7"},
      {devlist::kFilterState, {true, false, false, true, false}, L"故障/新购", "2,5"},
      {devlist::kFilterState, {}, L"状态", ""},
      {devlist::kFilterSystem, {true, true}, L"系统", "ANDROID,IOS"},
      {devlist::kFilterSystem, {false, true}, L"IOS", "IOS"},
  };
  for (const auto& c : cases) {
    const auto choice = devlist::ChooseFilter(c.kind, c.ticked);
    EXPECT_EQ(choice.text, c.text);
    EXPECT_EQ(choice.codes, c.codes);
  }
  EXPECT_EQ(devlist::SystemFilter("ANDROID,IOS"), "");
  EXPECT_EQ(devlist::SystemFilter("IOS"), "IOS");
  EXPECT_EQ(devlist::GradeNames("7,1"), "VIP,XVIP");
  EXPECT_EQ(devlist::GradeNames("17"), "");  // codes are whole, "17" is not "1" and "7"
  EXPECT_EQ(devlist::StateNames("2,5,3"), "禁用,故障,新购");
  EXPECT_EQ(devlist::StateNames(""), "");
}

TEST(ViewBar, SizeStepsReadOutOfRangeAsTheFullSize) {
  EXPECT_EQ(devlist::SizePercent(3), 50);
  for (int index : {9, -3, 6}) EXPECT_EQ(devlist::SizePercent(index), 100) << index;
  EXPECT_EQ(devlist::SizeIndex(40), 4);
  EXPECT_EQ(devlist::SizeIndex(70), 0);
}

// Needs: mode 32, direction 32, size 56, more 24, option row 128 (all three buttons: 120).
TEST(ViewBar, ButtonsFitTheWidthAsATable) {
  const devlist::BarNeeds needs{32, 32, 56, 24, 128};
  const struct {
    int width;
    bool list;
    bool more, size, mode, direction, row;
    int shown, left, right;
  } cases[] = {
      {300, true, false, false, true, false, false, 1, 134, 134},  // list: the mode button alone, centred
      {60, true, false, false, true, false, false, 1, 14, 14},
      {300, false, false, true, true, true, true, 4, 36, -1},  // room for the option row: left spacer takes half
      {248, false, false, true, true, true, true, 4, 10, -1},
      {247, false, false, true, true, true, false, 3, -1, -1},
      {120, false, false, true, true, true, false, 3, -1, -1},
      {119, false, true, true, false, true, false, 2, -1, -1},  // size and direction: "more" offers the mode
      {111, false, true, true, false, false, false, 1, -1, -1},
      {80, false, true, true, false, false, false, 1, -1, -1},
      {79, false, true, false, false, false, false, 0, -1, -1},
      {0, false, true, false, false, false, false, 0, -1, -1},
  };
  for (const auto& c : cases) {
    const auto out = devlist::LayOutBar(c.width, c.list, needs);
    SCOPED_TRACE(c.width);
    EXPECT_EQ(out.more, c.more);
    EXPECT_EQ(out.size, c.size);
    EXPECT_EQ(out.mode, c.mode);
    EXPECT_EQ(out.direction, c.direction);
    EXPECT_EQ(out.optionRow, c.row);
    EXPECT_EQ(out.shown, c.shown);
    EXPECT_EQ(out.leftSpacer, c.left);
    EXPECT_EQ(out.rightSpacer, c.right);
  }
  EXPECT_EQ(devlist::MoreMenuItems(devlist::LayOutBar(119, false, needs).shown), 1);
  // At 200 % the spacers are given unscaled.
  EXPECT_EQ(devlist::LayOutBar(600, true, {64, 64, 112, 48, 256}, 2.0).leftSpacer, 134);
}

TEST(ViewBar, TaskBadgeByCount) {
  const struct {
    int count;
    std::wstring text;
    int width;
  } cases[] = {{100, L"99+", 30}, {250, L"99+", 30}, {99, L"99", 22}, {10, L"10", 22},
               {9, L"9", 16},     {1, L"1", 16},     {0, L"", 0},     {-4, L"", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(devlist::TaskBadge(c.count).text, c.text) << c.count;
    EXPECT_EQ(devlist::TaskBadge(c.count).width, c.width) << c.count;
  }
}

TEST(GroupListPlacement, EndsLevelWithTheControlOrStartsAtTheScreenTopCut) {
  const RECT anchor{100, 400, 300, 700};
  // Room above the control's bottom (400 + 150 + 30 = 580): the list ends there.
  RECT rc = PlaceGroupList(anchor, 150, 30, 200, 180);
  EXPECT_EQ(rc.left, 301);
  EXPECT_EQ(rc.right, 501);
  EXPECT_EQ(rc.bottom, 580);
  EXPECT_EQ(rc.top, 400);
  // Taller than the space: from the top of the screen, cut at the control's bottom.
  rc = PlaceGroupList(anchor, 150, 30, 200, 900);
  EXPECT_EQ(rc.top, 0);
  EXPECT_EQ(rc.bottom, 580);
}

}  // namespace
