#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playkit/Play/ToolBar/more_bar_wnd.h"
#include "playkit/Play/ToolBar/tool_bar_ui.h"
#include "playkit/Util/tool_path.h"
#include "win/ini.h"

namespace {

using DuiLib::CDuiString;

const std::vector<std::wstring> kTable = {L"btn_vol_add",        L"btn_vol_sub",        L"btn_change_portait",
                                          L"btn_open_clipboard", L"btn_req_screenshot", L"btn_open_screenshot_dir",
                                          L"btn_req_restart",    L"btn_req_gps",        L"btn_req_recovery",
                                          L"btn_dev_shake",      L"btn_req_ssh",        L"btn_play_front_dev",
                                          L"btn_play_next_dev",  L"btn_rank_window",    L"btn_list_stream",
                                          L"btn_open_more"};

// The "ToolBar" value of System.ini for one test, removed again at its end.
class SavedOrder {
 public:
  explicit SavedOrder(const std::string& value) { Write(value.c_str()); }
  ~SavedOrder() { Write(nullptr); }

 private:
  static void Write(const char* value) {
    WritePrivateProfileStringA("System Settings", "ToolBar", value, Tool::Path::Instance()->GetSystemIniPath().c_str());
  }
};

std::vector<std::wstring> Names(const std::vector<CDuiString>& names) {
  std::vector<std::wstring> out;
  for (const auto& n : names) out.emplace_back(n.GetData());
  return out;
}

std::vector<std::wstring> TableAt(std::initializer_list<int> indexes) {
  std::vector<std::wstring> out;
  for (int i : indexes) out.push_back(kTable[i]);
  return out;
}

TEST(ToolBarOrder, SavedOrderComesFirstThenTheTable) {
  const struct {
    const char* saved;
    std::vector<std::wstring> first;  // the display list starts with these, the rest follows in table order
  } cases[] = {
      {"", {}},
      {"3,0,1", TableAt({3, 0, 1})},
      {"4,x,1", TableAt({4})},                   // a piece that is no number ends the reading
      {"6,,2,", TableAt({6, 2})},                // empty pieces are skipped
      {"-1,99,5", TableAt({5})},                 // indexes outside the table are skipped
      {"2,2,7", TableAt({2, 7})},                // an index named twice gives its item once
      {"1,99999999999999999999", TableAt({1})},  // out of range ends the reading
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    SavedOrder saved(c.saved);
    ToolBarDataManager data;
    data.LoadItems();
    std::vector<std::wstring> expected = c.first;
    for (const auto& name : kTable)
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) expected.push_back(name);
    std::vector<std::wstring> got;
    for (const auto& item : data.Items()) got.emplace_back(item.name.GetData());
    EXPECT_EQ(got, expected);
  }
}

TEST(ToolBarLayout, AsManyButtonsAsTheHeightHoldsAndTheRestInTheMoreBar) {
  // Button i fits while height - 32 >= i * 43 + 32; the more button comes only when something is left.
  const struct {
    const char* saved;
    int height;
    size_t buttons;  // item buttons shown, before the more button
  } cases[] = {
      {"", 63, 0},   {"", 64, 1},   {"", 107, 2},   {"", 474, 10},
      {"", 665, 14}, {"", 666, 15}, {"", 2000, 15}, {"3,0,1", 150, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.saved) + " height " + std::to_string(c.height));
    SavedOrder saved(c.saved);
    DuiLib::CPaintManagerUI pm;
    MoreBarWnd more(nullptr, nullptr, false);
    auto* bar = new ToolBarUI(&pm, nullptr);
    bar->SetMoreBar(&more);
    bar->Layout(c.height);
    std::vector<std::wstring> display;
    for (const auto& item : bar->Items())
      if (item.name != kOpenMoreName) display.emplace_back(item.name.GetData());
    std::vector<std::wstring> shown(display.begin(), display.begin() + c.buttons);
    const std::vector<std::wstring> rest(display.begin() + c.buttons, display.end());
    if (!rest.empty()) shown.push_back(kOpenMoreName);
    EXPECT_EQ(Names(bar->ShownNames()), shown);
    EXPECT_EQ(Names(more.Names()), rest);
    EXPECT_EQ(bar->GetFixedHeight(), c.height);
    delete bar;
  }
}

TEST(ToolBarLayout, StateImagesFollowTheWindowInBothBars) {
  DuiLib::CPaintManagerUI pm;
  MoreBarWnd more(nullptr, nullptr, false);
  auto* bar = new ToolBarUI(&pm, nullptr);
  bar->SetMoreBar(&more);
  bar->Layout(150);  // orientation in the bar, screenshot and its folder in the more bar
  auto image = [&](DuiLib::CPaintManagerUI& m, const wchar_t* name) {
    auto* b = dynamic_cast<DuiLib::CButtonUI*>(m.FindSubControlByName(m.GetRoot() ? m.GetRoot() : bar, name));
    return b ? std::wstring(b->GetNormalImage().GetData()) : std::wstring(L"missing");
  };
  bar->SetLandscape(true);
  bar->SetShotCountdown(3);
  bar->SetNewShotMark(true);
  EXPECT_EQ(image(pm, L"btn_change_portait"), L"file='PlayUI/img/toolbar/landscape.png' dest='4,4,28,28'");
  EXPECT_EQ(image(more.GetPaintManager(), L"btn_req_screenshot"), L"file='PlayUI/img/delay3.png' dest='8,4,28,24'");
  EXPECT_EQ(image(more.GetPaintManager(), L"btn_open_screenshot_dir"),
            L"file='PlayUI/img/moreBar/dir-red.png' dest='8,4,28,24'");
  // The screenshot rests while its countdown runs, wherever it is.
  auto enabled = [&](DuiLib::CPaintManagerUI& m, const wchar_t* name) {
    DuiLib::CControlUI* c = m.FindSubControlByName(m.GetRoot() ? m.GetRoot() : bar, name);
    return c && c->IsEnabled();
  };
  EXPECT_FALSE(enabled(more.GetPaintManager(), L"btn_req_screenshot"));
  bar->Layout(2000);
  EXPECT_FALSE(enabled(pm, L"btn_req_screenshot"));
  bar->SetShotCountdown(0);
  EXPECT_TRUE(enabled(pm, L"btn_req_screenshot"));
  bar->Layout(150);
  EXPECT_TRUE(enabled(more.GetPaintManager(), L"btn_req_screenshot"));
  bar->SetNewShotMark(false);
  bar->Layout(2000);  // now all in the bar, the state kept
  EXPECT_EQ(image(pm, L"btn_req_screenshot"), L"file='PlayUI/img/toolbar/screenshot.png' dest='4,4,28,28'");
  EXPECT_EQ(image(pm, L"btn_open_screenshot_dir"), L"file='PlayUI/img/toolbar/dir.png' dest='4,4,28,28'");
  EXPECT_EQ(image(pm, L"btn_change_portait"), L"file='PlayUI/img/toolbar/landscape.png' dest='4,4,28,28'");
  delete bar;
}

}  // namespace
