#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/button_controls.h"
#include "controls/control_factory.h"
#include "controls/edit_controls.h"
#include "controls/list_controls.h"
#include "controls/text_controls.h"
#include "controls/url_controls.h"
#include "controls/win_list_ex.h"
#include "PadStore/pad_info.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "duilib/testing/Driver.h"
#include "duilib/Window/UIWindow.h"

using namespace DuiLib;

namespace {

// A window built from skin text.
class SkinWindow : public WindowImplBase {
 public:
  explicit SkinWindow(std::wstring xml) : xml_(std::move(xml)) {
    Create(nullptr, L"skin", WS_POPUP, 0, 0, 0, 600, 400);
    ShowWindow(true, false);
  }
  ~SkinWindow() override {
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  }
  LPCTSTR GetWindowClassName() const override { return L"SkinWindow"; }
  void Notify(TNotifyUI& msg) override {
    if (msg.pSender) seen.push_back(msg.sType.str() + L":" + msg.pSender->GetName().str());
    WindowImplBase::Notify(msg);
  }
  template <class T>
  T* Find(LPCTSTR name) {
    return dynamic_cast<T*>(m_pm.FindControl(name));
  }
  std::vector<std::wstring> seen;

 protected:
  CDuiString GetSkinFile() override { return CDuiString(xml_.c_str()); }

 private:
  std::wstring xml_;
};

std::wstring Window(const std::wstring& body) {
  return L"<Window size=\"600,400\"><VerticalLayout name=\"root\">" + body + L"</VerticalLayout></Window>";
}

bool Seen(const SkinWindow& w, const std::wstring& entry) {
  return std::find(w.seen.begin(), w.seen.end(), entry) != w.seen.end();
}

}  // namespace

TEST(ControlFactory, RegistersEveryOwnControlUnderItsShortTag) {
  RegisterCustomControls();
  ASSERT_EQ(CustomControlNames().size(), 29u);
  std::wstring body;
  for (const CDuiString& name : CustomControlNames()) {
    std::wstring tag = CControlFactory::TagOf(name).str();
    body += L"<" + tag + L" name=\"" + tag + L"\" height=\"10\" />";
  }
  SkinWindow w(Window(body));
  for (const CDuiString& name : CustomControlNames()) {
    CControlUI* c = w.Find<CControlUI>(CControlFactory::TagOf(name));
    EXPECT_NE(c, nullptr) << name.GetData();
  }
  EXPECT_NE(w.Find<CUrlButtonExUI>(L"UrlButtonEx"), nullptr);
  EXPECT_NE(w.Find<CUrlButtonUI>(L"UrlButton"), nullptr);
  EXPECT_EQ(CControlFactory::GetInstance()->CreateControl(L"CButtonPadExUI"), nullptr);
  EXPECT_EQ(CControlFactory::GetInstance()->CreateControl(L"ButtonPadExUI"), nullptr);
}

TEST(OwnControls, HoverButtonsAndClickableLayoutsNotify) {
  SkinWindow w(
      Window(L"<OptionEx name=\"opt\" height=\"30\" enabled=\"false\" />"
             L"<ClickableVLayout name=\"clk\" height=\"30\" />"
             L"<HorizontalLayout height=\"60\"><ButtonPadEx name=\"pad\" width=\"100\" />"
             L"<Button name=\"other\" width=\"100\" /></HorizontalLayout>"
             L"<HorizontalButtonLayout name=\"hbl\" height=\"30\" bkcolor=\"#FF111111\" pushedbkcolor=\"FF222222\" />"
             L"<HLayoutEx name=\"row\" height=\"30\" hotbkcolor=\"#FFECECF2\" selectedbkcolor=\"#FFDDDDDD\" />"
             L"<OptionSelEx name=\"all\" height=\"20\" />"));
  DuiLib::testing::Driver d(w.GetHWND());
  d.Hover(L"opt");
  d.Hover(L"clk");
  EXPECT_TRUE(Seen(w, L"mouseenter:opt"));  // disabled options still report hovering
  EXPECT_TRUE(Seen(w, L"mouseleave:opt"));
  d.Click(L"clk");
  EXPECT_TRUE(Seen(w, L"leftbuttonup:clk"));
  d.Click(L"pad");
  d.RightClick(L"pad");
  EXPECT_TRUE(Seen(w, L"click:pad"));
  EXPECT_TRUE(Seen(w, L"menu:pad"));

  auto* pad = w.Find<CButtonPadExUI>(L"pad");
  for (int state : {1, 5, 7}) {
    pad->SetPadState(true, true, state);
    EXPECT_FALSE(pad->GetFirstFlag()) << state;
    EXPECT_FALSE(pad->GetSecondFlag()) << state;
  }
  pad->SetPadState(true, false, 2);
  EXPECT_TRUE(pad->GetFirstFlag());

  auto* hbl = w.Find<CHorizontalButtonLayoutUI>(L"hbl");
  EXPECT_EQ(hbl->CurrentBkColor(), 0xFF111111u);
  d.Hover(L"hbl");
  EXPECT_EQ(hbl->CurrentBkColor(), 0xFF111111u);  // no hot colour: the normal one
  d.Click(L"hbl");
  EXPECT_TRUE(Seen(w, L"click:hbl"));

  auto* row = w.Find<CHLayoutExUI>(L"row");
  row->SetSelected(true);
  d.Hover(L"row");
  EXPECT_EQ(row->GetBkColor(), 0xFFECECF2u);
  d.Hover(L"all");
  EXPECT_EQ(row->GetBkColor(), 0xFFDDDDDDu);

  auto* all = w.Find<COptionSelExUI>(L"all");
  EXPECT_FALSE(all->IsAllSelected());
  EXPECT_STREQ(all->CurrentImage(), L"Style/img/opt-hor.png");  // hovered, none selected
  all->SetCheckState(0);
  EXPECT_TRUE(all->IsAllSelected());
}

TEST(OwnControls, ButtonPadPartnerSwallowsLeave) {
  SkinWindow w(
      Window(L"<HorizontalLayout height=\"100\"><ButtonPadEx name=\"pad\" width=\"200\" />"
             L"<Button name=\"far\" width=\"100\" /></HorizontalLayout>"
             L"<Button name=\"partner\" float=\"true\" pos=\"150,0,200,50\" />"));
  auto* pad = w.Find<CButtonPadExUI>(L"pad");
  DuiLib::testing::Driver d(w.GetHWND());
  d.Hover(L"pad");
  d.Hover(L"far");
  EXPECT_TRUE(Seen(w, L"mouseleave:pad"));
  w.seen.clear();
  pad->SetHoverPartner(w.Find<CControlUI>(L"partner"));
  d.Hover(L"pad");
  d.Hover(L"partner");
  EXPECT_TRUE(Seen(w, L"mouseenter:pad"));
  EXPECT_FALSE(Seen(w, L"mouseleave:pad"));
}

TEST(OwnControls, NumberEditsCorrectTheirValue) {
  SkinWindow w(
      Window(L"<ResetValueEdit name=\"rv\" height=\"30\" /><Edit name=\"other\" height=\"30\" />"
             L"<PriceItemEditEx name=\"price\" height=\"30\" />"
             L"<UnitEdit name=\"unit\" height=\"30\" unitvalue=\"ms\" unitpadding=\"0,0,8,0\" />"));
  DuiLib::testing::Driver d(w.GetHWND());
  auto* rv = w.Find<CResetValueEditUI>(L"rv");
  std::vector<std::pair<int, int>> reports;
  rv->SetValueHandler([&](int v, int reason) { reports.push_back({v, reason}); });
  struct Case {
    std::wstring typed;
    int shown;
  };
  for (const Case& c : {Case{L"5", 10}, Case{L"", 30}, Case{L"0", 30}, Case{L"45", 45}}) {
    rv->Init(0, 30, 10);
    rv->SetText(L"");
    d.Click(L"rv");
    if (!c.typed.empty()) d.TypeText(L"rv", c.typed);
    reports.clear();
    d.Click(L"other");
    EXPECT_EQ(rv->GetValue(), c.shown) << c.typed;
    EXPECT_EQ(rv->GetText().str(), std::to_wstring(c.shown));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(c.shown, 1));
  }
  rv->SetText(L"1a2");
  d.Click(L"rv");
  d.TypeText(L"rv", L"3");
  EXPECT_EQ(reports.back().first, 123);
  EXPECT_EQ(reports.back().second, 0);

  auto* price = w.Find<CPriceItemEditExUI>(L"price");
  std::vector<int> prices;
  price->SetValueHandler([&](int v, int) { prices.push_back(v); });
  d.Click(L"price");
  d.TypeText(L"price", L"25");
  d.Click(L"other");
  EXPECT_EQ(price->GetText().str(), L"25元");
  d.Click(L"price");
  EXPECT_EQ(price->GetText().str(), L"25");
  EXPECT_EQ(prices.back(), 25);

  auto* unit = w.Find<CUnitEditUI>(L"unit");
  EXPECT_EQ(unit->GetUnit().str(), L"ms");
  EXPECT_EQ(unit->UnitRect().right, unit->GetPos().right - 8);
}

TEST(OwnControls, TextLabelTileAndRing) {
  SkinWindow w(
      Window(L"<LabelEx name=\"a\" height=\"20\" deleteline=\"TRUE\" />"
             L"<LabelEx name=\"b\" height=\"20\" deleteline=\"1\" />"
             L"<LabViewEx name=\"tile\" height=\"100\" />"
             L"<CircleProgressEx name=\"ring\" width=\"40\" height=\"40\" min=\"0\" max=\"100\" value=\"25\" />"
             L"<TextEx name=\"text\" height=\"30\" showhtml=\"true\" text=\"&lt;a x&gt;link&lt;/a&gt; plain\" />"));
  EXPECT_TRUE(w.Find<CLabelExUI>(L"a")->IsDeleteLine());
  EXPECT_FALSE(w.Find<CLabelExUI>(L"b")->IsDeleteLine());
  auto* a = w.Find<CLabelExUI>(L"a");
  w.GetPaintManager().Render();
  EXPECT_EQ(a->DeleteLineRect().top, a->GetPos().top + 12);

  auto* tile = w.Find<CLabViewExUI>(L"tile");
  tile->SetScreenshotFile(L"shot.png");
  tile->SetPlaceholderImage(L"MainUI/img/holder.png", 1);
  tile->SetStatus(2, L"重启中");
  EXPECT_EQ(tile->PictureImage().str(), L"MainUI/img/holder.png");
  tile->RefreshStatus();
  EXPECT_EQ(tile->GetStatus(), 1);
  EXPECT_EQ(tile->PictureImage().str(), L"shot.png");
  tile->SetNotMainController(true);
  EXPECT_FALSE(tile->HasCaption());  // the flag alone gives only the border
  EXPECT_EQ(tile->GetBorderSize(), 2);
  tile->SetSecondScreenImage(L"MainUI/img/second-40.png");
  EXPECT_TRUE(tile->HasCaption());
  tile->SetTileSize(160, 100, 0);
  EXPECT_EQ(tile->ScreenshotDest().str(), L"dest='3,3,157,97'");

  EXPECT_EQ(w.Find<CCircleProgressExUI>(L"ring")->SweepDegrees(), 90);

  auto* text = w.Find<CTextExUI>(L"text");
  w.GetPaintManager().Render();
  ASSERT_GT(text->GetLinkCount(), 0);
  RECT link = text->GetLinkRect(0);
  EXPECT_NE(text->GetLinkAt(POINT{link.left + 1, link.top + 1}), nullptr);
  EXPECT_EQ(text->GetLinkAt(POINT{link.right + 200, link.top + 1}), nullptr);
}

TEST(OwnControls, SortHeaderSwitchRowAndTemplateItem) {
  SkinWindow w(
      Window(L"<ListHeaderItemEx name=\"header_time\" height=\"30\" text=\"剩余时间\" />"
             L"<ListHeaderItemEx name=\"header_name\" height=\"30\" text=\"等级/名称\" />"
             L"<SwitchContainerEx name=\"acc\" height=\"40\"><Button name=\"btn_del\" visible=\"false\" width=\"20\" />"
             L"<Option name=\"opt_sel\" width=\"20\" /></SwitchContainerEx>"));
  DuiLib::testing::Driver d(w.GetHWND());
  auto* time = w.Find<CListHeaderItemExUI>(L"header_time");
  d.Click(L"header_time");
  EXPECT_EQ(time->GetSortDirection(), 0);
  EXPECT_EQ(time->GetSortKey(), 7);
  EXPECT_NE(time->GetBkImage().str().find(L"ico-sort-up.png"), std::wstring::npos);
  d.Click(L"header_time");
  EXPECT_NE(time->GetBkImage().str().find(L"ico-sort-down.png"), std::wstring::npos);
  time->ResetSort();
  EXPECT_EQ(time->GetSortKey(), 8);
  auto* name = w.Find<CListHeaderItemExUI>(L"header_name");
  d.Click(L"header_name");
  EXPECT_EQ(name->GetSortKey(), 4);
  EXPECT_TRUE(name->GetBkImage().IsEmpty());

  d.Hover(L"acc");
  EXPECT_TRUE(w.Find<CControlUI>(L"btn_del")->IsVisible());
  d.Click(L"acc");
  EXPECT_TRUE(w.Find<COptionUI>(L"opt_sel")->IsSelected());

  EXPECT_EQ(FormatTemplateDate(0).str(), L"1970年01月01日");
  TemplateMenuItem item(&w.GetPaintManager(), true);
  ASSERT_NE(item.GetRootControl(), nullptr);
  PadTemplateInfo t;
  t.id = 7;
  t.status = 5;
  t.name = "模板";
  t.padType = "Android";
  t.romVersion = "10";
  item.SetTemplate(&t);
  EXPECT_EQ(item.GetTemplateId(), 7);
  EXPECT_EQ(item.GetRootControl()->GetBorderSize(), 2);
  EXPECT_EQ(item.GetRootControl()->GetBkColor(), 0xFFFAF7FFu);
}

TEST(OwnControls, AccountDropDownIsPlacedAtItsPoint) {
  SkinWindow owner(Window(L""));
  auto* list = new CWinListExUI(owner.GetHWND(), 40, 60);
  ASSERT_TRUE(IsWindow(list->GetHWND()));
  RECT rc{};
  GetWindowRect(list->GetHWND(), &rc);
  EXPECT_EQ(rc.left, 40);
  EXPECT_EQ(rc.top, 60);
  EXPECT_EQ(rc.right - rc.left, 320);
  EXPECT_EQ(rc.bottom - rc.top, 320);
  EXPECT_EQ(list->GetSelectedIndex(), -1);
  DestroyWindow(list->GetHWND());
  delete list;
}
