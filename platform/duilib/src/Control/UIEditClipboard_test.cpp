// Cut, copy and paste of the kit's edits through the system clipboard, by keys
// and by the edit's context menu, driven as a user drives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "duilib/testing/Driver.h"
#include "win/clipboard.h"
#include "win/clock.h"

using namespace DuiLib;
using DuiLib::testing::Driver;

namespace {

class EditsWnd : public WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return L"DuiEditsWnd"; }
  CDuiString GetSkinFile() override { return CDuiString(L"edits.xml"); }
  void Notify(TNotifyUI& msg) override {
    if (msg.pSender) log.push_back(msg.sType.str() + L":" + msg.pSender->GetName().str());
    WindowImplBase::Notify(msg);
  }
  int Count(const std::wstring& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
  std::vector<std::wstring> log;
};

std::wstring ClipboardText() {
  if (!OpenClipboard(nullptr)) return L"<busy>";
  std::wstring text = L"<none>";
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) text = static_cast<const wchar_t*>(GlobalLock(h));
  CloseClipboard();
  return text;
}

void PutOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(h);
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, h), nullptr);
  CloseClipboard();
}

class EditClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A clipboard of this test's own: the user's one is shared with every program of the session.
    std::string dir = (std::filesystem::temp_directory_path() / "zukit-clip-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    root = dir;
    setenv("ZU_ROOT", root.c_str(), 1);
    zu::win::clock::UseManualClock();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_DUILIB_TESTDATA L"/Skin/");
    ASSERT_NE(wnd.Create(nullptr, L"edits", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0), nullptr);
    DuiLib::testing::RunUntilIdle();
    d = std::make_unique<Driver>(wnd.GetHWND());
  }
  void TearDown() override {
    for (CMenuWnd* m : CMenuWnd::GetOpenMenus()) DestroyWindow(m->GetHWND());
    if (::IsWindow(wnd.GetHWND())) DestroyWindow(wnd.GetHWND());
    DuiLib::testing::RunUntilIdle();
    zu::win::clock::UseRealClock();
    unsetenv("ZU_ROOT");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  CEditUI* Edit(LPCTSTR name) { return d->FindAs<CEditUI>(name); }
  // Pixels of the selection's colour inside a control, as the window shows it.
  int SelectionPixels(LPCTSTR name) {
    CCanvas* canvas = wnd.GetPaintManager().Render();
    const RECT r = d->Find(name)->GetPos();
    const DWORD selected = wnd.GetPaintManager().GetDefaultSelectedBkColor();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        n += *reinterpret_cast<const std::uint32_t*>(canvas->GetPixels() + y * canvas->GetStride() + x * 4) == selected;
    return n;
  }
  // Opens the edit's menu with a right click; nullptr when none opened.
  std::unique_ptr<Driver> OpenMenu(LPCTSTR name) {
    if (!d->RightClick(name)) return nullptr;
    auto menus = CMenuWnd::GetOpenMenus();
    return menus.size() == 1 ? std::make_unique<Driver>(menus[0]->GetHWND()) : nullptr;
  }

  std::string root;
  EditsWnd wnd;
  std::unique_ptr<Driver> d;
};

}  // namespace

TEST_F(EditClipboardTest, KeysCutCopyAndPasteTheSelection) {
  ASSERT_TRUE(d->TypeText(L"edit", L"hello"));
  EXPECT_EQ(SelectionPixels(L"edit"), 0);
  ASSERT_TRUE(d->PressKey('A', true));
  EXPECT_GT(SelectionPixels(L"edit"), 20);  // the selection shows
  ASSERT_TRUE(d->PressKey('C', true));
  EXPECT_EQ(ClipboardText(), L"hello");
  EXPECT_EQ(Edit(L"edit")->GetText(), L"hello");

  const int changes = wnd.Count(L"textchanged:edit");
  ASSERT_TRUE(d->PressKey('X', true));
  EXPECT_EQ(Edit(L"edit")->GetText(), L"");
  EXPECT_EQ(wnd.Count(L"textchanged:edit"), changes + 1);
  EXPECT_EQ(ClipboardText(), L"hello");

  ASSERT_TRUE(d->PressKey('V', true));
  ASSERT_TRUE(d->PressKey(VK_INSERT, false, true));  // Shift+Insert pastes too
  EXPECT_EQ(Edit(L"edit")->GetText(), L"hellohello");
  EXPECT_EQ(ClipboardText(), L"hello");
  ASSERT_TRUE(d->PressKey('V', true));  // the limit of 12 keeps the start of the text
  EXPECT_EQ(Edit(L"edit")->GetText(), L"hellohellohe");

  // A single line takes the text before the first line break.
  PutOnClipboard(L"ab\r\ncd");
  ASSERT_TRUE(d->PressKey('A', true));
  ASSERT_TRUE(d->PressKey('V', true));
  EXPECT_EQ(Edit(L"edit")->GetText(), L"ab");
  // Shift+Left selects, Ctrl+Insert copies.
  ASSERT_TRUE(d->PressKey(VK_LEFT, false, true));
  ASSERT_TRUE(d->PressKey(VK_INSERT, true));
  EXPECT_EQ(ClipboardText(), L"b");
}

TEST_F(EditClipboardTest, DraggingWithTheButtonHeldSelects) {
  ASSERT_TRUE(d->TypeText(L"edit", L"abcdef"));
  const RECT r = d->Find(L"edit")->GetPos();
  const int y = (r.top + r.bottom) / 2;
  auto post = [&](UINT msg, WPARAM keys, int x) { PostMessageW(wnd.GetHWND(), msg, keys, MAKELPARAM(x, y)); };
  post(WM_LBUTTONDOWN, MK_LBUTTON, r.left + 2);  // in front of "a"
  post(WM_MOUSEMOVE, MK_LBUTTON, r.right - 2);   // past the end
  post(WM_LBUTTONUP, 0, r.right - 2);
  post(WM_MOUSEMOVE, 0, r.left + 2);  // the button is up: the selection stays
  DuiLib::testing::RunUntilIdle();
  long start = -1, end = -1;
  Edit(L"edit")->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 6);
  ASSERT_TRUE(d->PressKey('C', true));
  EXPECT_EQ(ClipboardText(), L"abcdef");
}

TEST_F(EditClipboardTest, PasswordEditPastesButNeverCopiesOrCuts) {
  PutOnClipboard(L"s3cret");
  ASSERT_TRUE(d->Click(L"pwd"));
  ASSERT_TRUE(d->PressKey('V', true));
  EXPECT_EQ(Edit(L"pwd")->GetText(), L"s3cret");

  PutOnClipboard(L"other");
  ASSERT_TRUE(d->PressKey('A', true));
  ASSERT_TRUE(d->PressKey('C', true));
  ASSERT_TRUE(d->PressKey('X', true));
  ASSERT_TRUE(d->PressKey(VK_DELETE, false, true));  // Shift+Delete is cut
  EXPECT_EQ(ClipboardText(), L"other");
  EXPECT_EQ(Edit(L"pwd")->GetText(), L"s3cret");

  auto menu = OpenMenu(L"pwd");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->Find(kEditMenuCut)->IsEnabled());
  EXPECT_FALSE(menu->Find(kEditMenuCopy)->IsEnabled());
  EXPECT_TRUE(menu->Find(kEditMenuPaste)->IsEnabled());
}

TEST_F(EditClipboardTest, RightClickMenuOffersWhatTheEditAllowsAndRunsIt) {
  ASSERT_TRUE(d->TypeText(L"edit", L"abc"));
  PutOnClipboard(L"XY");
  auto menu = OpenMenu(L"edit");
  ASSERT_NE(menu, nullptr);
  struct Entry {
    const wchar_t* name;
    const wchar_t* text;
    bool enabled;
  };
  for (const Entry& e : {Entry{kEditMenuCut, L"剪切", false}, Entry{kEditMenuCopy, L"复制", false},
                         Entry{kEditMenuPaste, L"粘贴", true}, Entry{kEditMenuSelectAll, L"全选", true}}) {
    CControlUI* item = menu->Find(e.name);
    ASSERT_NE(item, nullptr) << e.name;
    EXPECT_EQ(item->GetText(), e.text);
    EXPECT_EQ(item->IsEnabled(), e.enabled) << e.name;
  }
  ASSERT_TRUE(menu->Click(kEditMenuSelectAll));
  EXPECT_TRUE(CMenuWnd::GetOpenMenus().empty());
  EXPECT_GT(SelectionPixels(L"edit"), 20);

  menu = OpenMenu(L"edit");  // the right click keeps the selection
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Find(kEditMenuCut)->IsEnabled());
  EXPECT_FALSE(menu->Find(kEditMenuSelectAll)->IsEnabled());
  ASSERT_TRUE(menu->Click(kEditMenuCut));
  EXPECT_EQ(Edit(L"edit")->GetText(), L"");
  EXPECT_EQ(ClipboardText(), L"abc");

  menu = OpenMenu(L"edit");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->Click(kEditMenuPaste));
  EXPECT_EQ(Edit(L"edit")->GetText(), L"abc");

  // A choice made after the edit lost the focus goes nowhere.
  menu = OpenMenu(L"edit");
  ASSERT_NE(menu, nullptr);
  wnd.GetPaintManager().SetFocus(nullptr);
  ASSERT_TRUE(menu->Click(kEditMenuPaste));
  EXPECT_EQ(Edit(L"edit")->GetText(), L"abc");

  // An edit whose program shows its own menu gets the notification, not the kit's menu.
  ASSERT_TRUE(d->RightClick(L"own_menu"));
  EXPECT_TRUE(CMenuWnd::GetOpenMenus().empty());
  EXPECT_EQ(wnd.Count(L"menu:own_menu"), 1);
}

TEST_F(EditClipboardTest, RichEditPastesLinesWithinItsLimitAndReadOnlyTextOnlyCopies) {
  PutOnClipboard(L"a1\r\nb2\rc3\n\x01");
  ASSERT_TRUE(d->Click(L"rich"));
  ASSERT_TRUE(d->PressKey('V', true));
  auto* rich = d->FindAs<CRichEditUI>(L"rich");
  EXPECT_EQ(rich->GetText(), L"a1\nb2\nc3\n");  // every line break as the edit keeps them, control characters gone
  ASSERT_TRUE(d->PressKey('V', true));
  EXPECT_EQ(rich->GetText(), L"a1\nb2\nc3\na1\n");  // cut at the limit of 12
  ASSERT_TRUE(d->PressKey('A', true));
  ASSERT_TRUE(d->PressKey('X', true));
  EXPECT_EQ(rich->GetText(), L"");
  EXPECT_EQ(ClipboardText(), L"a1\nb2\nc3\na1\n");

  auto* log = d->FindAs<CRichEditUI>(L"log");
  auto menu = OpenMenu(L"log");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->Find(kEditMenuPaste)->IsEnabled());
  ASSERT_TRUE(menu->Click(kEditMenuSelectAll));
  ASSERT_TRUE(d->PressKey('C', true));
  EXPECT_EQ(ClipboardText(), L"line one\nline two");
  ASSERT_TRUE(d->PressKey('V', true));
  ASSERT_TRUE(d->PressKey('X', true));
  EXPECT_EQ(log->GetText(), L"line one\nline two");
}
