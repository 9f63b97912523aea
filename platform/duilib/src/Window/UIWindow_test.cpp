// Windows of the kit over the Windows layer, driven like a user would.
#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

#include "duilib/testing/Driver.h"
#include "win/clock.h"
#include "win/test.h"

using namespace DuiLib;
using DuiLib::testing::Driver;

namespace {

// Logs each notification as "type:sender" and lets a test step in through two callbacks. onMessage
// runs ahead of the normal message handling and can end it, while onNotify runs after the entry is
// logged and before the base class reacts.
class TestWnd : public WindowImplBase {
 public:
  explicit TestWnd(std::wstring skin) : m_skin(std::move(skin)) {}
  LPCTSTR GetWindowClassName() const override { return L"DuiTestWnd"; }
  CDuiString GetSkinFile() override { return CDuiString(m_skin); }
  void Notify(TNotifyUI& msg) override {
    std::wstring entry = msg.sType.str() + L":" + (msg.pSender ? msg.pSender->GetName().str() : L"");
    // The state is read on arrival, so an entry tells whether the option had already flipped when
    // the notification came: "click:opt_a=0" means not yet.
    if (auto* o = msg.pSender ? static_cast<COptionUI*>(msg.pSender->GetInterface(L"Option")) : nullptr)
      entry += o->IsSelected() ? L"=1" : L"=0";
    log.push_back(entry);
    if (onNotify) onNotify(msg);
    WindowImplBase::Notify(msg);
  }
  LRESULT HandleMessage(UINT m, WPARAM w, LPARAM l) override {
    if (onMessage) {
      bool handled = false;
      LRESULT r = onMessage(m, w, l, handled);
      // Without the flag the callback's result is dropped and the message goes its usual way, so a
      // callback that only watches can return 0.
      if (handled) return r;
    }
    return WindowImplBase::HandleMessage(m, w, l);
  }
  HWND Open(HWND owner = nullptr) { return Create(owner, L"test", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0); }
  // Returns the entries of one type in the order they came. The colon belongs to the prefix, so a
  // type that merely begins with the same letters does not match.
  std::vector<std::wstring> Events(const std::wstring& type) const {
    std::vector<std::wstring> out;
    for (auto& e : log)
      if (e.rfind(type + L":", 0) == 0) out.push_back(e);
    return out;
  }

  std::vector<std::wstring> log;
  std::function<void(TNotifyUI&)> onNotify;
  std::function<LRESULT(UINT, WPARAM, LPARAM, bool&)> onMessage;

 private:
  std::wstring m_skin;
};

class KitWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock and the resource path are set before Open, because the skin is loaded while the
    // window is being created.
    zu::win::clock::UseManualClock();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_DUILIB_TESTDATA L"/Skin/");
    main = std::make_unique<TestWnd>(L"notify.xml");
    ASSERT_NE(main->Open(), nullptr);
    DuiLib::testing::RunUntilIdle();
  }
  void TearDown() override {
    // A test may have closed the window itself, as the Alt+F4 one does.
    if (main && ::IsWindow(main->GetHWND())) DestroyWindow(main->GetHWND());
    DuiLib::testing::RunUntilIdle();
    // An answer left over here would be taken by the first modal box of the next test.
    DuiLib::testing::ClearModalAnswers();
    zu::win::clock::UseRealClock();
  }
  std::unique_ptr<TestWnd> main;
};

}  // namespace

TEST_F(KitWindowTest, ClickReachesHandlersBeforeTheOptionFlips) {
  Driver d(main->GetHWND());
  ASSERT_TRUE(d.Click(L"opt_a"));
  // The click still sees opt_a off. Then the group's old choice goes off, and only after that does
  // opt_a report itself as on.
  std::vector<std::wstring> expected{L"click:opt_a=0", L"selectchanged:opt_b=0", L"selectchanged:opt_a=1"};
  std::vector<std::wstring> got;
  for (auto& e : main->log)
    if (e.find(L"opt_") != std::wstring::npos && (e.rfind(L"click", 0) == 0 || e.rfind(L"selectchanged", 0) == 0))
      got.push_back(e);
  EXPECT_EQ(got, expected);

  // A grouped option that is already selected does not notify a change again.
  main->log.clear();
  ASSERT_TRUE(d.Click(L"opt_a"));
  EXPECT_EQ(main->Events(L"click"), std::vector<std::wstring>{L"click:opt_a=1"});
  EXPECT_TRUE(main->Events(L"selectchanged").empty());

  // A handler that ticks the box on "click" sees the box's own flip clear it.
  main->onNotify = [&](TNotifyUI& msg) {
    if (msg.sType == L"click" && msg.pSender->GetName() == L"chk")
      static_cast<CCheckBoxUI*>(msg.pSender)->Selected(true, false);
  };
  ASSERT_TRUE(d.Click(L"chk"));
  EXPECT_FALSE(d.FindAs<CCheckBoxUI>(L"chk")->IsSelected());
}

TEST_F(KitWindowTest, AWindowObjectGoneTakesItsWindowAlong) {
  HWND hwnd = nullptr;
  {
    // The block ends with the message still in the queue, so the destructor has to take the window
    // down before the message is dispatched.
    TestWnd gone(L"box.xml");
    hwnd = gone.Open(main->GetHWND());
    ASSERT_NE(hwnd, nullptr);
    ::PostMessageW(hwnd, WM_APP + 1, 0, 0);
  }
  // The message posted before the object went finds no window, not a freed object.
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(KitWindowTest, ModalLoopsReturnTheCloseCodeAndNest) {
  std::vector<UINT> results;
  int innerDepth = 0;
  // A std::function, so that the lambda can call itself for the nested box. The box lives on this
  // stack frame, which stays until ShowModal has returned.
  std::function<UINT()> runBox = [&]() -> UINT {
    TestWnd box(L"box.xml");
    box.onNotify = [&](TNotifyUI& msg) {
      if (msg.sType != L"click") return;
      CDuiString n = msg.pSender->GetName();
      if (n == L"btn_ok")
        box.Close(1);
      else if (n == L"btn_cancel")
        box.Close(2);
      else if (n == L"btn_nested") {
        // Read in the handler of the outer box, where the depth is 1; the box about to open makes
        // it 2.
        innerDepth = CWindowWnd::GetModalDepth() + 1;
        results.push_back(runBox());
        // Runs only after the inner loop has ended, so the inner result is stored before the outer
        // one.
        box.Close(8);
      }
    };
    // Owned by the main window, which ShowModal disables for as long as the box is open.
    box.Open(main->GetHWND());
    return box.ShowModal();
  };
  main->onNotify = [&](TNotifyUI& msg) {
    if (msg.sType == L"click" && msg.pSender->GetName() == L"btn_box") results.push_back(runBox());
  };
  Driver d(main->GetHWND());

  // Queued before the click, because Click returns only after the box has been answered and
  // closed.
  DuiLib::testing::AnswerNextModal(L"btn_ok");
  ASSERT_TRUE(d.Click(L"btn_box"));
  // Answers are used in the order in which boxes open: the first goes to the outer box, whose
  // click opens the inner one, and that takes the second.
  DuiLib::testing::AnswerNextModal(L"btn_nested");
  DuiLib::testing::AnswerNextModal(L"btn_cancel");
  ASSERT_TRUE(d.Click(L"btn_box"));
  DuiLib::testing::AnswerNextModalWithCode(5);
  ASSERT_TRUE(d.Click(L"btn_box"));

  // 1 is the OK box, 2 the inner and 8 the outer box of the nested pair, and 5 the code that was
  // sent without any button.
  EXPECT_EQ(results, (std::vector<UINT>{1, 2, 8, 5}));
  EXPECT_EQ(innerDepth, 2);
  EXPECT_EQ(CWindowWnd::GetModalDepth(), 0);
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
  // The driver refuses to click in a disabled window, so the clicks below depend on this too.
  EXPECT_TRUE(IsWindowEnabled(main->GetHWND()));

  // A missing button is reported and the box closed, instead of hanging.
  DuiLib::testing::AnswerNextModal(L"no_such_button");
  ASSERT_TRUE(d.Click(L"btn_box"));
  EXPECT_EQ(results.back(), 0u);
  EXPECT_EQ(DuiLib::testing::TakeModalErrors().size(), 1u);

  // Nobody answered: closed with 0 and reported rather than hanging.
  ASSERT_TRUE(d.Click(L"btn_box"));
  EXPECT_EQ(results.back(), 0u);
  EXPECT_EQ(DuiLib::testing::TakeModalErrors(), std::vector<std::wstring>{L"a modal box opened with no answer queued"});
}

TEST_F(KitWindowTest, MenuClickPostsTheCommandToTheOwner) {
  std::wstring command;
  main->onNotify = [&](TNotifyUI& msg) {
    if (msg.sType == L"click" && msg.pSender->GetName() == L"btn_menu") {
      POINT pt{};
      // The driver has moved the cursor to the middle of the button, so the menu opens there.
      GetCursorPos(&pt);
      CMenuWnd::CreateMenu(nullptr, L"menu.xml", pt, &main->GetPaintManager());
    }
  };
  main->onMessage = [&](UINT m, WPARAM w, LPARAM, bool& handled) -> LRESULT {
    if (m != WM_MENUCLICK) return 0;
    auto* s = reinterpret_cast<LPTSTR>(w);
    // Copied before the string is given back to the manager; wParam carries it and the receiver
    // frees it.
    command = s;
    main->GetPaintManager().FreeString(s);
    handled = true;
    return 0;
  };
  Driver d(main->GetHWND());
  ASSERT_TRUE(d.Click(L"btn_menu"));
  auto menus = CMenuWnd::GetOpenMenus();
  ASSERT_EQ(menus.size(), 1u);
  // The menu is a window with a manager of its own, so it needs its own driver.
  Driver m(menus[0]->GetHWND());
  ASSERT_TRUE(m.Click(L"rename"));
  EXPECT_EQ(command, L"rename");
  EXPECT_TRUE(CMenuWnd::GetOpenMenus().empty());
}

TEST_F(KitWindowTest, TypingEditsTextWithinTheLimitAndNotifies) {
  Driver d(main->GetHWND());
  auto* edit = d.FindAs<CEditUI>(L"edit");
  edit->SetText(L"");
  EXPECT_TRUE(main->Events(L"textchanged").empty());  // SetText does not notify
  // The field takes five characters, so "f" and "g" are dropped, and they send no textchanged
  // either: seven keys give five events.
  ASSERT_TRUE(d.TypeText(L"edit", L"abcdefg"));
  EXPECT_EQ(edit->GetText(), L"abcde");
  EXPECT_EQ(main->Events(L"textchanged").size(), 5u);
  // TypeText clicks the field first, which is where the focus comes from.
  EXPECT_EQ(main->Events(L"setfocus"), std::vector<std::wstring>{L"setfocus:edit"});
  ASSERT_TRUE(d.PressKey(VK_BACK));
  EXPECT_EQ(edit->GetText(), L"abcd");
  ASSERT_TRUE(d.PressKey('A', true));  // Ctrl+A then typing replaces all
  // TypeText clicks again before it types, and that click drops the selection made by Ctrl+A.
  ASSERT_TRUE(d.TypeText(L"edit", L"z"));
  EXPECT_EQ(edit->GetText(), L"abcdz");  // the click moved the caret to the end first
  ASSERT_TRUE(d.ClickAt(POINT{edit->GetPos().left + 2, (edit->GetPos().top + edit->GetPos().bottom) / 2}));
  ASSERT_TRUE(d.PressKey(VK_DELETE));  // a click at the left edge puts the caret in front
  // Type sends characters without a click, so the caret stays in front: Delete turned "abcdz" into
  // "bcdz", and "0" goes before it.
  ASSERT_TRUE(d.Type(L"0"));
  EXPECT_EQ(edit->GetText(), L"0bcdz");

  // Tab walks the tab stops in skin order, Shift+Tab back.
  ASSERT_TRUE(d.PressKey(VK_TAB));
  EXPECT_EQ(main->GetPaintManager().GetFocus()->GetName(), L"btn_menu");
  // The arguments after the key are ctrl, shift and alt, so this is Shift+Tab.
  ASSERT_TRUE(d.PressKey(VK_TAB, false, true));
  EXPECT_EQ(main->GetPaintManager().GetFocus(), edit);
}

TEST_F(KitWindowTest, LinksInMarkupSendLinkWithTheirText) {
  Driver d(main->GetHWND());
  auto* label = d.FindAs<CLabelUI>(L"link");
  ASSERT_EQ(label->GetLinkCount(), 1);
  std::wstring link;
  main->onNotify = [&](TNotifyUI& msg) {
    // lParam points to a CDuiString with the link's target; the handler copies the text out.
    if (msg.sType == L"link") link = reinterpret_cast<CDuiString*>(msg.lParam)->str();
  };
  RECT r = label->GetLinkRect(0);
  ASSERT_TRUE(d.ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
  EXPECT_EQ(link, L"href=\"x\"");
}

TEST_F(KitWindowTest, ComboSelectsThroughItsDropDown) {
  Driver d(main->GetHWND());
  // The index counts from 0, so 1 picks the second entry, "two".
  ASSERT_TRUE(d.Select(L"combo", 1));
  auto* combo = d.FindAs<CComboUI>(L"combo");
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(combo->GetText(), L"two");
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_EQ(main->Events(L"itemselect"), std::vector<std::wstring>{L"itemselect:combo"});
  // Once closed, a click on the combo opens it again (its items do not catch the pointer).
  ASSERT_TRUE(d.Select(L"combo", 0));
  EXPECT_EQ(combo->GetText(), L"one");
}

TEST_F(KitWindowTest, WheelScrollsAndNotifiesScroll) {
  Driver d(main->GetHWND());
  auto* scroller = d.FindAs<CVerticalLayoutUI>(L"scroller");
  // The list must have something to scroll, or the checks below would mean nothing.
  ASSERT_EQ(scroller->GetScrollRange().cy, 60);
  ASSERT_TRUE(d.Scroll(L"scroller", 2));
  EXPECT_GT(scroller->GetScrollPos().cy, 0);
  // The driver posts one wheel message for both notches, and the control still notifies once per
  // notch.
  EXPECT_EQ(main->Events(L"scroll").size(), 2u);
  // Scrolling moves the children up by the scroll position: with the scroller at 100 and a
  // position of 20, s0 starts at 80.
  EXPECT_EQ(d.Find(L"s0")->GetPos().top, scroller->GetPos().top - scroller->GetScrollPos().cy);
}

TEST_F(KitWindowTest, HoverSendsEnterAndLeave) {
  std::vector<LPARAM> hovers;
  main->onMessage = [&](UINT m, WPARAM, LPARAM l, bool&) -> LRESULT {
    if (m == WM_MOUSEHOVER) hovers.push_back(l);
    return 0;
  };
  Driver d(main->GetHWND());
  ASSERT_TRUE(d.Hover(L"btn_box"));
  ASSERT_TRUE(d.Hover(L"btn_menu"));
  // The root is entered on the way to the first button and is not left while the pointer moves
  // between its children, so only btn_box reports a leave.
  EXPECT_EQ(main->Events(L"mouseenter"),
            (std::vector<std::wstring>{L"mouseenter:root", L"mouseenter:btn_box", L"mouseenter:btn_menu"}));
  EXPECT_EQ(main->Events(L"mouseleave"), std::vector<std::wstring>{L"mouseleave:btn_box"});

  // Resting on a control gives one WM_MOUSEHOVER at the pointer.
  DuiLib::testing::AdvanceClock(1000);
  ASSERT_EQ(hovers.size(), 1u);
  POINT c = Driver::CenterOf(d.Find(L"btn_menu"));
  // The message carries client coordinates, so FindControl can take them as they are.
  EXPECT_EQ(hovers[0], MAKELPARAM(c.x, c.y));
  EXPECT_EQ(d.Manager()->FindControl(POINT{GET_X_LPARAM(hovers[0]), GET_Y_LPARAM(hovers[0])})->GetName(), L"btn_menu");
}

TEST_F(KitWindowTest, MessageFiltersRunInOrderAndTheFirstHandlerStops) {
  struct Filter : IMessageFilterUI {
    std::vector<int>* calls;
    int id;
    bool handles;
    LRESULT MessageHandler(UINT m, WPARAM, LPARAM, bool& handled) override {
      // Other messages pass untouched, so the window keeps working while the filters are in place.
      if (m != WM_USER + 77) return 0;
      calls->push_back(id);
      handled = handles;
      return 42;
    }
  };
  std::vector<int> calls;
  Filter a, b, c;
  a.calls = b.calls = c.calls = &calls;
  a.id = 1;
  a.handles = false;
  b.id = 2;
  b.handles = true;
  c.id = 3;
  c.handles = false;
  auto& pm = main->GetPaintManager();
  pm.AddMessageFilter(&a);
  pm.AddMessageFilter(&b);
  pm.AddMessageFilter(&c);
  // The first filter returns 42 too, but without the flag the search goes on. The second sets the
  // flag and supplies the result, so the third is not asked.
  EXPECT_EQ(SendMessageW(main->GetHWND(), WM_USER + 77, 0, 0), 42);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  // The filters are locals while the manager holds their addresses, and the window still gets
  // messages in TearDown.
  pm.RemoveMessageFilter(&a);
  pm.RemoveMessageFilter(&b);
  pm.RemoveMessageFilter(&c);
}

TEST_F(KitWindowTest, ControlTimersTickOnTheLayerClock) {
  Driver d(main->GetHWND());
  CControlUI* c = d.Find(L"btn_box");
  ASSERT_TRUE(c->SetTimer(1124, 100));
  // With a period of 100 ms, 250 ms hold the ticks at 100 and 200. The 300 ms after KillTimer must
  // add none.
  DuiLib::testing::AdvanceClock(250);
  c->KillTimer(1124);
  DuiLib::testing::AdvanceClock(300);
  EXPECT_EQ(main->Events(L"timer"), (std::vector<std::wstring>{L"timer:btn_box", L"timer:btn_box"}));
}

TEST_F(KitWindowTest, AltF4ArrivesAsSysKeyDown) {
  bool seen = false;
  main->onMessage = [&](UINT m, WPARAM w, LPARAM, bool& handled) -> LRESULT {
    if (m == WM_SYSKEYDOWN && w == VK_F4) {
      seen = true;
      handled = true;  // swallowed: the window stays
    }
    return 0;
  };
  Driver d(main->GetHWND());
  ASSERT_TRUE(d.PressKey(VK_F4, false, false, true));
  EXPECT_TRUE(seen);
  EXPECT_TRUE(::IsWindow(main->GetHWND()));
  // Without the callback the same key reaches the default handling, which closes the window.
  main->onMessage = nullptr;
  ASSERT_TRUE(d.PressKey(VK_F4, false, false, true));
  EXPECT_FALSE(::IsWindow(main->GetHWND()));
}

TEST_F(KitWindowTest, SnapshotHasTheWindowSizeAndIsNotBlank) {
  Driver d(main->GetHWND());
  // The process id keeps test runs at the same time from writing to one file.
  std::string path = ::testing::TempDir() + "duilib_snapshot_" + std::to_string(::getpid()) + ".png";
  // With the variable set, the picture goes to that path and is not removed at the end.
  if (const char* keep = std::getenv("ZU_DUILIB_SNAPSHOT")) path = keep;
  ASSERT_TRUE(d.SavePng(path));
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // cairo reports a failed load through the surface's status and not through a null pointer.
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 300);
  EXPECT_EQ(cairo_image_surface_get_height(s), 320);
  std::set<uint32_t> colors;
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Rows are reached through the stride, since cairo may pad them beyond width times 4 bytes.
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 300; ++x) colors.insert(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4));
  EXPECT_GT(colors.size(), 10u);  // text and controls, not one flat colour
  cairo_surface_destroy(s);
  if (!std::getenv("ZU_DUILIB_SNAPSHOT")) std::remove(path.c_str());
}
