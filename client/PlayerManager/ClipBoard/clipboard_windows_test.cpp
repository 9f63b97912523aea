// The clipboard window, its numbered-line editor and pastes, the paste note
// and the pad list, driven through the kit as the user would.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "MsgBox/MsgTip.h"
#include "PlayerManager/ClipBoard/ClipDevListUI.h"
#include "PlayerManager/ClipBoard/ClipboardNoteUI.h"
#include "PlayerManager/ClipBoard/ClipboardUI.h"
#include "PlayerManager/ClipBoard/clip_lines.h"
#include "PlayerManager/ClipBoard/clip_paste_target.h"
#include "Util/clipboard.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/Control/UIList.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/window.h"

using namespace DuiLib;
using DuiLib::testing::AnswerNextModal;
using DuiLib::testing::Driver;

namespace {

class FakeTarget : public ClipPasteTarget {
 public:
  bool SendClipBoardText(const std::string& padCode, const std::string& utf8) override {
    sent.emplace_back(padCode, utf8);
    return true;
  }
  bool SendClipBoardTextOrder(const std::map<std::string, std::string>& texts) override {
    orders.push_back(texts);
    return true;
  }
  bool IsSyncPlaying() override { return sync; }
  std::vector<std::string> GroupPadCodes() override { return group; }
  std::vector<std::string> CheckedPadCodes() override { return checked; }

  bool sync = false;
  std::vector<std::string> group, checked;
  std::vector<std::pair<std::string, std::string>> sent;
  std::vector<std::map<std::string, std::string>> orders;
};

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

bool ValidUtf8(const std::string& s) { return s.empty() || !::Utf8ToWide(s).empty(); }

// Destroys a window made on the stack before its object goes, also when an assertion failed: a window
// left behind would take a later test's messages to a freed object.
struct WindowCloser {
  HWND hwnd;
  ~WindowCloser() {
    if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
  }
};

TEST(ClipLines, JoinForPasteKeepsWithinTheLimitAndCutsBetweenCharacters) {
  const std::wstring chinese = ::Utf8ToWide(Repeat("中", 700));  // 2100 bytes
  struct Case {
    const char* name;
    std::vector<std::wstring> lines;
    std::string text;
    bool cut;
  } cases[] = {
      {"prefixes and empty lines go", {L"1、ab", L"2、", L"", L"3、c", L"d"}, "ab\nc\nd", false},
      {"number without mark stays", {L"12ab", L"1、"}, "12ab", false},
  };
  for (const Case& c : cases) {
    const auto joined = clip_lines::JoinForPaste(c.lines);
    EXPECT_EQ(joined.text, c.text) << c.name;
    EXPECT_EQ(joined.cut, c.cut) << c.name;
  }
  // 7000 bytes of three-byte characters: 6000 bytes are kept up to a character, then "\n".
  std::vector<std::wstring> lines;
  for (int i = 1; i <= 3; ++i) lines.push_back(clip_lines::Prefix(i) + chinese);
  lines.push_back(L"x" + std::wstring(696, L'y'));
  const auto joined = clip_lines::JoinForPaste(lines);
  ASSERT_TRUE(joined.cut);
  ASSERT_EQ(joined.text.back(), '\n');
  const std::string body = joined.text.substr(0, joined.text.size() - 1);
  EXPECT_LE(body.size(), clip_lines::kPasteLimitBytes);
  EXPECT_GT(body.size(), clip_lines::kPasteLimitBytes - 3);
  EXPECT_TRUE(ValidUtf8(body));
  EXPECT_EQ(body.substr(0, 2101), Repeat("中", 700) + "\n");
}

class ClipboardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClipPasteTarget(&target);
    util::os::WriteFileAtomic(util::Path::Instance()->GetCopyDataNewPath(), R"({"copydata":[]})");
    util::ClipBoard::Instance()->ReadClipBoardData();
  }
  void TearDown() override {
    if (window && ::IsWindow(window->GetHWND())) ::DestroyWindow(window->GetHWND());
    delete window;
    SetClipPasteTarget(nullptr);
    DuiLib::testing::ClearModalAnswers();
  }
  // Opens the window for pad "AC1" with the editor folded out.
  Driver Open(bool unfold = true) {
    util::os::IniWrite(util::Path::Instance()->GetSystemIniPath(), "ClipBoard", "direct", std::nullopt);
    window = new ClipboardUI(nullptr, "AC1", 11, false);
    window->ShowClipboard(0, true);
    Driver d(window->GetHWND());
    if (unfold) {
      EXPECT_TRUE(d.Click(_T("btn_contract")));
    }
    return d;
  }
  std::vector<std::wstring> LineTexts(Driver& d) {
    std::vector<std::wstring> out;
    auto* box = d.FindAs<CContainerUI>(_T("vlay_list"));
    for (int i = 0; box && i < box->GetCount(); ++i) out.emplace_back(box->GetItemAt(i)->GetText().GetData());
    return out;
  }
  CRichEditUI* LastLine(Driver& d) {
    auto* box = d.FindAs<CContainerUI>(_T("vlay_list"));
    return box && box->GetCount() ? dynamic_cast<CRichEditUI*>(box->GetItemAt(box->GetCount() - 1)) : nullptr;
  }
  bool Visible() const { return ::IsWindowVisible(window->GetHWND()); }

  FakeTarget target;
  ClipboardUI* window = nullptr;
};

TEST_F(ClipboardWindowTest, HistoryRowsShowTheStoreAndPasteTheChosenOneToThePad) {
  util::ClipBoard::Instance()->AddText("第一行\n第二行");
  Driver d = Open(false);
  auto* list = d.FindAs<CListUI>(_T("clipboardList"));
  ASSERT_EQ(list->GetCount(), 1);
  auto* row = dynamic_cast<CContainerUI*>(list->GetItemAt(0));
  EXPECT_EQ(std::wstring(row->FindSubControl(_T("label_content"))->GetText().GetData()), L"第一行 第二行");
  EXPECT_FALSE(d.Find(_T("clipboard_empty"))->IsVisible());
  EXPECT_FALSE(row->FindSubControl(_T("delete_item"))->IsVisible());
  ASSERT_TRUE(d.Click(row->FindSubControl(_T("checkbox_item"))));
  EXPECT_TRUE(row->FindSubControl(_T("delete_item"))->IsVisible());
  ASSERT_TRUE(d.Click(_T("copytomobile_btn")));
  ASSERT_EQ(target.sent.size(), 1u);
  EXPECT_EQ(target.sent[0], (std::pair<std::string, std::string>{"AC1", "第一行\n第二行"}));
  EXPECT_FALSE(Visible());
}

// Another program copies while the window is open: the main window's watcher adds the text to the
// history, and the open window lists it.
TEST_F(ClipboardWindowTest, HistoryListsTextCopiedWhileTheWindowIsOpen) {
  Driver d = Open(false);
  auto* list = d.FindAs<CListUI>(_T("clipboardList"));
  ASSERT_EQ(list->GetCount(), 0);
  EXPECT_TRUE(d.Find(_T("clipboard_empty"))->IsVisible());
  ASSERT_EQ(util::ClipBoard::Instance()->AddText("copied elsewhere"), util::ClipBoard::kDone);
  DuiLib::testing::RunUntilIdle();
  ASSERT_EQ(list->GetCount(), 1);
  auto* row = dynamic_cast<CContainerUI*>(list->GetItemAt(0));
  EXPECT_EQ(std::wstring(row->FindSubControl(_T("label_content"))->GetText().GetData()), L"copied elsewhere");
  EXPECT_FALSE(d.Find(_T("clipboard_empty"))->IsVisible());
  // A closed window hears no more.
  ::DestroyWindow(window->GetHWND());
  EXPECT_EQ(util::ClipBoard::Instance()->AddText("after closing"), util::ClipBoard::kDone);
  DuiLib::testing::RunUntilIdle();
}

TEST_F(ClipboardWindowTest, EditorNumbersLinesAndKeepsItsLimits) {
  Driver d = Open();
  ASSERT_TRUE(d.TypeText(_T("edit_text"), L"你好"));
  ASSERT_TRUE(d.PressKey(VK_RETURN));
  EXPECT_EQ(LineTexts(d), (std::vector<std::wstring>{L"1、你好", L""}));

  // A 1200-character line pasted into the open line is cut to its prefix plus 1000 and a new line opens.
  ASSERT_TRUE(util::ClipBoard::Instance()->SetClipboardText(nullptr, Repeat("字", 1200)));
  ASSERT_TRUE(d.Click(LastLine(d)));
  ::SendMessageW(window->GetHWND(), 0x0302 /* paste */, 0, 0);
  auto lines = LineTexts(d);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], L"2、" + std::wstring(1000, L'字'));
  EXPECT_EQ(lines[2], L"");
  EXPECT_TRUE(zu::testkit::WaitUntil([] { return OpenMsgTipCount() > 0; }));

  // Pasted text with line breaks becomes numbered lines; empty pieces are dropped.
  std::string many;
  for (int i = 0; i < 1100; ++i) many += "行" + std::to_string(i) + "\r\n\r\n";
  ASSERT_TRUE(util::ClipBoard::Instance()->SetClipboardText(nullptr, many));
  LastLine(d)->SetFocus();  // below the long line, out of view
  ::SendMessageW(window->GetHWND(), 0x0302, 0, 0);
  lines = LineTexts(d);
  EXPECT_EQ(lines.size(), clip_lines::kMaxLines);
  EXPECT_EQ(lines[2], L"3、行0");
  EXPECT_EQ(lines[3], L"4、行1");
}

TEST_F(ClipboardWindowTest, PastingMoreThanTheLimitSendsTheFirst6000BytesAndShowsTheBoxOnce) {
  Driver d = Open();
  std::string text;
  for (int i = 0; i < 4; ++i) text += Repeat("中", 600) + "\n";  // 4 x 1800 bytes
  ASSERT_TRUE(util::ClipBoard::Instance()->SetClipboardText(nullptr, text));
  ASSERT_TRUE(d.Click(LastLine(d)));
  ::SendMessageW(window->GetHWND(), 0x0302, 0, 0);
  AnswerNextModal(_T("yes_button"));
  ASSERT_TRUE(d.Click(_T("btn_direct_copy")));
  EXPECT_EQ(DuiLib::testing::PendingModalAnswers(), 0);
  ASSERT_EQ(target.sent.size(), 1u);
  const std::string& sent = target.sent[0].second;
  ASSERT_EQ(sent.back(), '\n');
  EXPECT_EQ(sent.size(), 6001u);  // three lines and separators (5403 bytes), 199 characters of the fourth, "\n"
  EXPECT_TRUE(ValidUtf8(sent));
  EXPECT_EQ(sent.substr(0, 1801), Repeat("中", 600) + "\n");
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
}

TEST_F(ClipboardWindowTest, LineByLineGoesToTheOwnPadOrOneLinePerCheckedPad) {
  const std::string lines = "一\n\n二\n三\n";
  struct Case {
    bool sync;
    std::vector<std::string> checked;
    std::map<std::string, std::string> order;
  } cases[] = {
      {false, {"AC2", "AC3"}, {{"AC1", "一"}}},
      {true, {"AC2", "AC3"}, {{"AC2", "一"}, {"AC3", "二"}}},
      {true, {"AC2", "AC3", "AC4", "AC5"}, {{"AC2", "一"}, {"AC3", "二"}, {"AC4", "三"}}},
  };
  for (const Case& c : cases) {
    target.sync = c.sync;
    target.checked = c.checked;
    target.orders.clear();
    if (window) ::DestroyWindow(window->GetHWND());
    delete window;
    window = nullptr;
    Driver d = Open();
    ASSERT_TRUE(util::ClipBoard::Instance()->SetClipboardText(nullptr, lines));
    ASSERT_TRUE(d.Click(LastLine(d)));
    ::SendMessageW(window->GetHWND(), 0x0302, 0, 0);
    ASSERT_TRUE(d.Click(_T("btn_order_copy")));
    ASSERT_EQ(target.orders.size(), 1u);
    EXPECT_EQ(target.orders[0], c.order);
    EXPECT_FALSE(Visible());
  }
}

TEST_F(ClipboardWindowTest, ClearingKeepsLockedRowsAndDeletingALockedRowIsRefused) {
  util::ClipBoard& store = *util::ClipBoard::Instance();
  for (const char* text : {"甲", "乙", "丙", "丁"}) store.AddText(text);
  store.SetLock("甲", true);
  store.SetLock("乙", true);
  Driver d = Open(false);
  AnswerNextModal(_T("cancel_button"));
  ASSERT_TRUE(d.Click(_T("clean_btn")));
  EXPECT_EQ(d.FindAs<CListUI>(_T("clipboardList"))->GetCount(), 4);

  AnswerNextModal(_T("yes_button"));
  ASSERT_TRUE(d.Click(_T("clean_btn")));
  auto* list = d.FindAs<CListUI>(_T("clipboardList"));
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(store.GetData(), (util::ClipBoard::Entries{{"甲", 1}, {"乙", 1}}));
  EXPECT_TRUE(zu::testkit::WaitUntil([] { return OpenMsgTipCount() > 0; }));

  auto* row = dynamic_cast<CContainerUI*>(list->GetItemAt(0));
  ASSERT_TRUE(d.Click(row->FindSubControl(_T("checkbox_item"))));
  ASSERT_TRUE(d.Click(row->FindSubControl(_T("delete_item"))));  // locked: only the tip
  EXPECT_EQ(list->GetCount(), 2);
  ASSERT_TRUE(d.Click(row->FindSubControl(_T("opt_lock"))));  // unlock
  AnswerNextModal(_T("yes_button"));
  ASSERT_TRUE(d.Click(row->FindSubControl(_T("delete_item"))));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(store.GetData().size(), 1u);
  store.ReadClipBoardData();  // the file says the same
  EXPECT_EQ(store.GetData().size(), 1u);
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
}

TEST_F(ClipboardWindowTest, FoldingIsRememberedAndClosingOnlyHides) {
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  util::os::IniWrite(ini, "ClipBoard", "tip", std::nullopt);
  Driver d = Open(false);
  EXPECT_FALSE(d.Find(_T("hlay_right"))->IsVisible());
  EXPECT_FALSE(d.Find(_T("btn_intro"))->IsVisible());
  EXPECT_TRUE(d.Find(_T("lab_red_tip_v"))->IsVisible());
  RECT folded{};
  ::GetWindowRect(window->GetHWND(), &folded);
  ASSERT_TRUE(d.Click(_T("btn_contract")));
  EXPECT_TRUE(d.Find(_T("hlay_right"))->IsVisible());
  EXPECT_TRUE(d.Find(_T("btn_intro"))->IsVisible());
  EXPECT_FALSE(d.Find(_T("lab_red_tip_v"))->IsVisible());
  EXPECT_EQ(util::os::IniGetString(ini, "ClipBoard", "tip", ""), "1");
  RECT unfolded{};
  ::GetWindowRect(window->GetHWND(), &unfolded);
  EXPECT_EQ(unfolded.right - unfolded.left, 2 * (folded.right - folded.left));

  ::SendMessageW(window->GetHWND(), WM_CLOSE, 0, 0);  // Alt+F4
  EXPECT_TRUE(::IsWindow(window->GetHWND()));
  EXPECT_FALSE(Visible());
  EXPECT_EQ(util::os::IniGetString(ini, "ClipBoard", "direct", ""), "0");
  window->ShowClipboard(1, true);
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(d.Find(_T("hlay_right"))->IsVisible());
  EXPECT_EQ(LineTexts(d), (std::vector<std::wstring>{L""}));
  ASSERT_TRUE(d.Click(_T("close_btn")));
  EXPECT_FALSE(Visible());
}

TEST(ClipboardNote, RowsPerGroupPadResultsAndTheFifteenSecondTimer) {
  FakeTarget target;
  SetClipPasteTarget(&target);
  PadDataManager::Instance()->Clear();
  for (int i = 1; i <= 3; ++i) {
    PadInfo pad;
    pad.padId = 100 + i;
    pad.padCode = "NC" + std::to_string(i);
    pad.padName = "云手机" + std::to_string(i);
    PadDataManager::Instance()->AddPad(1, pad);
  }
  target.group = {"NC1", "NC2", "unknown", "NC3"};
  CClipboardNoteUI note(nullptr);
  const WindowCloser noteCloser{note.GetHWND()};
  EXPECT_EQ(CClipboardNoteUI::Current(), note.GetHWND());
  note.Init();
  Driver d(note.GetHWND());
  auto* list = d.FindAs<CListUI>(_T("list_result"));
  ASSERT_EQ(list->GetCount(), 3);
  note.SetResults({"NC1"}, {"NC3"});
  auto result = [&](int i) {
    auto* row = dynamic_cast<CContainerUI*>(list->GetItemAt(i));
    return std::wstring(row->FindSubControl(_T("lab_result"))->GetText().GetData());
  };
  EXPECT_EQ(result(0), L"id_text_paste_successful");
  EXPECT_EQ(result(1), L"id_text_no_content");
  EXPECT_EQ(result(2), L"id_text_paste_failed");
  note.SetPadResult(102, true);
  EXPECT_EQ(result(1), L"id_text_paste_successful");

  note.ShowTimed();
  DuiLib::testing::AdvanceClock(14990);
  EXPECT_TRUE(::IsWindowVisible(note.GetHWND()));
  DuiLib::testing::AdvanceClock(20);
  EXPECT_FALSE(::IsWindowVisible(note.GetHWND()));

  note.ShowTimed();
  ASSERT_TRUE(d.Click(_T("btn_ok")));
  EXPECT_FALSE(::IsWindowVisible(note.GetHWND()));

  CClipboardNoteUI::PostToCurrent(kMsgClipNoteRefresh);
  EXPECT_EQ(result(0), L"id_text_no_content");

  ClipDevListUI devs(nullptr, "NC1");
  const WindowCloser devsCloser{devs.GetHWND()};
  Driver dl(devs.GetHWND());
  EXPECT_EQ(dl.FindAs<CListUI>(_T("list_dev"))->GetCount(), 1);
  target.sync = true;
  target.checked = {"NC2", "NC3"};
  ClipDevListUI group(nullptr, "NC1");
  const WindowCloser groupCloser{group.GetHWND()};
  Driver gl(group.GetHWND());
  auto* rows = gl.FindAs<CListUI>(_T("list_dev"));
  ASSERT_EQ(rows->GetCount(), 2);
  auto* second = dynamic_cast<CContainerUI*>(rows->GetItemAt(1));
  EXPECT_EQ(std::wstring(second->GetItemAt(0)->GetText().GetData()), L"2");
  EXPECT_EQ(std::wstring(second->GetItemAt(1)->GetText().GetData()), L"云手机3");
  ::DestroyWindow(note.GetHWND());
  EXPECT_EQ(CClipboardNoteUI::Current(), nullptr);
  SetClipPasteTarget(nullptr);
  PadDataManager::Instance()->Clear();
}

}  // namespace
