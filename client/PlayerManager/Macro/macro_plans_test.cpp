// Record plans on disk, their naming dialog and list rows, and the running macro commands.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "Log/yx_log.h"
#include "PlayerManager/Macro/RecordCreateListUI.h"
#include "PlayerManager/Macro/SaveMacroMsgBoxUI.h"
#include "PlayerManager/Macro/macro_run_manager.h"
#include "PlayerManager/Macro/record_plans.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/window.h"

using namespace DuiLib;
using DuiLib::testing::AnswerNextModal;
using DuiLib::testing::Driver;

namespace {

std::string RecordFolder() { return util::Path::Instance()->GetPlayRecordPath(); }
std::string VideoFolder() { return util::Path::Instance()->GetVideoPath(); }

bool LogHas(const std::string& text) {
  const auto log = util::os::ReadWholeFile(YxLog::Instance()->CurrentFileName());
  return log && log->find(text) != std::string::npos;
}

void Touch(const std::string& path, const std::string& content = "x") {
  ASSERT_TRUE(util::os::WriteFileAtomic(path, content));
}

class RecordPlansTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    for (const std::string& folder : {RecordFolder(), VideoFolder()}) {
      for (const std::string& name : util::os::ListDir(folder).value_or(std::vector<std::string>{}))
        util::os::RemoveFile(folder + name);
    }
  }
  static void AddRecord(const std::string& file, bool video) {
    Touch(RecordFolder() + file, "entry " + file);
    record_plans::Entry e;
    if (video && record_plans::SplitEntry(file, e)) Touch(record_plans::VideoPath(e.name), "video " + e.name);
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& e : record_plans::List()) out.push_back(e.name);
    return out;
  }
};

TEST_F(RecordPlansTest, ListingSplitsAtTheLastUnderscore) {
  AddRecord("abc", false);
  AddRecord("a_b_75", true);
  AddRecord("录屏_3725", false);
  const auto entries = record_plans::List();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "a_b");
  EXPECT_EQ(entries[0].suffix, "_75");
  EXPECT_EQ(entries[0].seconds, 75);
  EXPECT_EQ(entries[1].name, "录屏");
  EXPECT_EQ(entries[1].seconds, 3725);
}

TEST_F(RecordPlansTest, RenameNeverReplacesAnEntryOrAVideo) {
  AddRecord("a_b_75", true);
  AddRecord("a_10", true);
  Touch(record_plans::VideoPath("orphan"));
  struct Case {
    std::string from, to;
    record_plans::RenameResult result;
  } cases[] = {
      {"a_10", "a_b", record_plans::RenameResult::kNameTaken},     // an entry's whole name part
      {"a_b_75", "a", record_plans::RenameResult::kNameTaken},     // not only the text before the first "_"
      {"a_10", "orphan", record_plans::RenameResult::kNameTaken},  // a video without entry
      {"a_10", "a", record_plans::RenameResult::kNameTaken},       // its own name
      {"missing_5", "new", record_plans::RenameResult::kFailed},
  };
  for (const Case& c : cases) {
    std::string newFile;
    EXPECT_EQ(record_plans::Rename(c.from, c.to, newFile), c.result) << c.from << " -> " << c.to;
  }
  EXPECT_EQ(util::os::ReadWholeFile(RecordFolder() + "a_b_75").value_or(""), "entry a_b_75");
  EXPECT_EQ(util::os::ReadWholeFile(record_plans::VideoPath("a_b")).value_or(""), "video a_b");
  EXPECT_EQ(util::os::ReadWholeFile(record_plans::VideoPath("orphan")).value_or(""), "x");

  std::string newFile;
  ASSERT_EQ(record_plans::Rename("a_b_75", "新 名", newFile), record_plans::RenameResult::kRenamed);
  EXPECT_EQ(newFile, "新 名_75");
  EXPECT_EQ(util::os::ReadWholeFile(RecordFolder() + newFile).value_or(""), "entry a_b_75");
  EXPECT_EQ(util::os::ReadWholeFile(record_plans::VideoPath("新 名")).value_or(""), "video a_b");
  EXPECT_FALSE(record_plans::VideoExists("a_b"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "新 名"}));
}

TEST_F(RecordPlansTest, EntriesAreWrittenWholeAndUnreadableOnesReadEmpty) {
  ASSERT_TRUE(record_plans::WriteEntry("plan", 12, "steps"));
  EXPECT_EQ(record_plans::ReadEntry("plan_12"), "steps");
  ASSERT_TRUE(record_plans::WriteEntry("plan", 12, "other steps"));
  EXPECT_EQ(record_plans::ReadEntry("plan_12"), "other steps");
  EXPECT_EQ(util::os::ListDir(RecordFolder()).value_or(std::vector<std::string>{}),
            (std::vector<std::string>{"plan_12"}));
  EXPECT_EQ(record_plans::ReadEntry("missing_1"), "");
  ASSERT_TRUE(util::os::CreateDir(RecordFolder() + "folder_3"));
  EXPECT_EQ(record_plans::ReadEntry("folder_3"), "");
  // The log's writer sleeps on the manual clock.
  EXPECT_TRUE(zu::testkit::WaitUntil([] {
    zu::win::clock::Advance(100);
    return LogHas("read record folder_3 failed");
  }));
  EXPECT_EQ(Names(), (std::vector<std::string>{"plan"}));
  EXPECT_FALSE(record_plans::WriteEntry("", 1, "x"));
  ::rmdir(util::os::NativePath(RecordFolder() + "folder_3").c_str());
}

// The owner of a record list: a window with a list, hearing what the dialog asks.
class ListOwner : public WindowImplBase {
 public:
  ListOwner() { Create(nullptr, L"owner", WS_POPUP, 0, 0, 0, 600, 400); }
  ~ListOwner() override {
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  }
  CListUI* List() { return dynamic_cast<CListUI*>(m_pm.FindControl(_T("list"))); }
  LPCTSTR GetWindowClassName() const override { return L"RecordListOwner"; }
  CDuiString GetSkinFile() override { return L"<Window size=\"600,400\"><List name=\"list\" /></Window>"; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kMsgMacroPlanNameTaken) {
      std::unique_ptr<std::string> name(reinterpret_cast<std::string*>(wParam));
      *reinterpret_cast<int*>(lParam) = *name == takenPlan ? 1 : 0;
      return 0;
    }
    if (msg == kMsgMacroStopped) {
      std::unique_ptr<std::string> name(reinterpret_cast<std::string*>(wParam));
      stopped.push_back(*name);
      return 0;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
  }
  std::string takenPlan;
  std::vector<std::string> stopped;
};

using RecordWindowsTest = RecordPlansTest;

TEST_F(RecordWindowsTest, RecordNameDialogRefusesEmptyAndTakenNamesWithItsTip) {
  AddRecord("a_b_75", false);
  Touch(record_plans::VideoPath("orphan"));
  CSaveMacroMsgBoxUI dialog(nullptr, CSaveMacroMsgBoxUI::kPageRecordName);
  Driver d(dialog.GetHWND());
  ::ShowWindow(dialog.GetHWND(), SW_SHOW);
  struct Case {
    std::wstring typed;
    std::wstring tip;
  } cases[] = {{L"", L"请输入录屏名称"}, {L"a b", L"该录屏名称已存在"}, {L"orphan", L"该录屏名称已存在"}};
  for (const Case& c : cases) {
    dialog.SetNames(L"");
    if (!c.typed.empty()) {
      ASSERT_TRUE(d.TypeText(_T("edit_name_record"), c.typed));
    }
    ASSERT_TRUE(d.Click(_T("btn_record_name_ok")));
    EXPECT_EQ(std::wstring(d.Find(_T("lab_tip"))->GetText().GetData()), c.tip) << ::W2U(c.typed);
    EXPECT_TRUE(::IsWindow(dialog.GetHWND()));
    EXPECT_EQ(dialog.GetName(), "");
  }
  dialog.SetNames(L"");
  ASSERT_TRUE(d.TypeText(_T("edit_name_record"), L"新的"));
  ASSERT_TRUE(d.Click(_T("btn_record_name_ok")));
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(::IsWindow(dialog.GetHWND()));
  EXPECT_EQ(dialog.GetName(), "新的");
  EXPECT_EQ(dialog.GetResult(), CSaveMacroMsgBoxUI::kClosed);
}

TEST_F(RecordWindowsTest, PlanNameIsAskedOfTheParentAndResultsFollowTheButtons) {
  ListOwner owner;
  owner.takenPlan = "plan";
  {
    CSaveMacroMsgBoxUI dialog(owner.GetHWND(), CSaveMacroMsgBoxUI::kPageSaveQuestion);
    Driver d(dialog.GetHWND());
    ::ShowWindow(dialog.GetHWND(), SW_SHOW);
    ASSERT_TRUE(d.Click(_T("btn_save_return")));
    EXPECT_EQ(dialog.GetResult(), CSaveMacroMsgBoxUI::kSave);
    ASSERT_TRUE(d.TypeText(_T("edit_name"), L"plan"));
    AnswerNextModal(_T("yes_button"));  // "该方案名称已存在"
    ASSERT_TRUE(d.Click(_T("btn_ok")));
    EXPECT_TRUE(::IsWindow(dialog.GetHWND()));
    EXPECT_EQ(dialog.GetName(), "");
    dialog.SetNames(L"");
    ASSERT_TRUE(d.TypeText(_T("edit_name"), L"my/plan?"));  // cleaned as typed
    EXPECT_EQ(std::wstring(d.Find(_T("edit_name"))->GetText().GetData()), L"my_plan_");
    ASSERT_TRUE(d.Click(_T("btn_ok")));
    DuiLib::testing::RunUntilIdle();
    EXPECT_FALSE(::IsWindow(dialog.GetHWND()));
    EXPECT_EQ(dialog.GetName(), "my_plan_");
    EXPECT_EQ(dialog.GetResult(), CSaveMacroMsgBoxUI::kSave);
  }
  struct Case {
    int page;
    const wchar_t* button;
    int result;
  } cases[] = {
      {CSaveMacroMsgBoxUI::kPageSaveQuestion, L"btn_return", CSaveMacroMsgBoxUI::kLeaveUnsaved},
      {CSaveMacroMsgBoxUI::kPageSaveQuestion, L"btn_cancer", CSaveMacroMsgBoxUI::kClosed},
      {CSaveMacroMsgBoxUI::kPageMessage, L"btn_normal_ok", CSaveMacroMsgBoxUI::kConfirmed},
      {CSaveMacroMsgBoxUI::kPageMessage, L"btn_normal_cancer", CSaveMacroMsgBoxUI::kClosed},
      {CSaveMacroMsgBoxUI::kPageMessage, L"btn_close", CSaveMacroMsgBoxUI::kClosed},
  };
  for (const Case& c : cases) {
    CSaveMacroMsgBoxUI dialog(owner.GetHWND(), c.page);
    AnswerNextModal(c.button);
    dialog.ShowModal();
    EXPECT_EQ(dialog.GetResult(), c.result) << ::W2U(c.button);
  }
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
}

TEST_F(RecordWindowsTest, RowsShowNameAndLengthAndDeleteOnlyWhenConfirmed) {
  AddRecord("a_b_75", true);
  ListOwner owner;
  CListUI* list = owner.List();
  ASSERT_NE(list, nullptr);
  auto* row = new RecordCreateListUI(owner.GetHWND(), list, "a_b_75");
  list->Add(row);
  Driver d(owner.GetHWND());
  ::ShowWindow(owner.GetHWND(), SW_SHOW);
  EXPECT_EQ(std::wstring(d.Find(_T("lab_record_name"))->GetText().GetData()), L"a_b");
  EXPECT_EQ(std::wstring(d.Find(_T("lab_record_time"))->GetText().GetData()), L"00:01:15");

  for (const wchar_t* answer : {L"btn_close", L"btn_normal_cancer"}) {
    AnswerNextModal(answer);
    ASSERT_TRUE(d.Click(_T("btn_del_record")));
    EXPECT_EQ(list->GetCount(), 1) << ::W2U(answer);
  }
  EXPECT_TRUE(util::os::PathExists(RecordFolder() + "a_b_75"));
  EXPECT_TRUE(record_plans::VideoExists("a_b"));

  AnswerNextModal(_T("btn_normal_ok"));
  ASSERT_TRUE(d.Click(_T("btn_del_record")));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(d.Find(_T("lab_record_name")), nullptr);
  EXPECT_FALSE(util::os::PathExists(RecordFolder() + "a_b_75"));
  EXPECT_FALSE(record_plans::VideoExists("a_b"));
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
}

TEST_F(RecordWindowsTest, LookingAtAMissingVideoSaysSoAndAPresentOneOpensIt) {
  AddRecord("gone_5", false);
  AddRecord("here_6", true);
  ListOwner owner;
  CListUI* list = owner.List();
  auto* gone = new RecordCreateListUI(owner.GetHWND(), list, "gone_5");
  auto* here = new RecordCreateListUI(owner.GetHWND(), list, "here_6");
  list->Add(gone);
  list->Add(here);
  std::vector<std::string> opened;
  RecordCreateListUI::SetVideoViewer([&](HWND, const std::string& path) { opened.push_back(path); });
  Driver d(owner.GetHWND());
  ::ShowWindow(owner.GetHWND(), SW_SHOW);
  AnswerNextModal(_T("yes_button"));  // "录屏文件不存在"
  ASSERT_TRUE(d.Click(gone->FindSubControl(_T("btn_look_record"))));
  EXPECT_EQ(DuiLib::testing::PendingModalAnswers(), 0);
  EXPECT_TRUE(opened.empty());
  ASSERT_TRUE(d.Click(here->FindSubControl(_T("btn_look_record"))));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(opened, (std::vector<std::string>{record_plans::VideoPath("here")}));
  EXPECT_TRUE(::IsWindowEnabled(owner.GetHWND()));
  RecordCreateListUI::SetVideoViewer(nullptr);
}

class CountingCmd : public MacroCmd {
 public:
  void Stop() override { ++stops; }
  std::atomic<int> stops{0};
};

TEST(MacroRunManager, StopFreesThePadsAndTellsTheOwnerOnlyForRegisteredCommands) {
  ListOwner owner;
  MacroRunManager& m = *MacroRunManager::Instance();
  m.SetOwnerWnd(owner.GetHWND());
  EXPECT_TRUE(m.IsEmpty());
  auto a = std::make_shared<CountingCmd>();
  a->AddPad("AC1");
  a->AddPad("");
  a->AddPad("AC2");
  auto b = std::make_shared<CountingCmd>();
  b->AddPad("AC2");
  m.AddCmd("宏一", a);
  m.AddCmd("b", b);
  m.AddCmd("null", nullptr);
  EXPECT_FALSE(m.IsEmpty());
  EXPECT_TRUE(m.IsPadRunning("AC1"));
  EXPECT_FALSE(m.IsPadRunning("ac1"));
  EXPECT_FALSE(m.IsPadRunning(""));

  m.StopCmd("unknown");
  m.StopCmd("");
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(owner.stopped.empty());

  m.StopCmd("宏一");
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(a->stops, 1);
  EXPECT_FALSE(m.IsPadRunning("AC1"));
  EXPECT_TRUE(m.IsPadRunning("AC2"));  // b still runs on it
  EXPECT_EQ(owner.stopped, (std::vector<std::string>{"宏一"}));
  m.StopCmd("宏一");
  m.StopCmd("b");
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(a->stops, 1);
  EXPECT_FALSE(m.IsPadRunning("AC2"));
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_EQ(owner.stopped, (std::vector<std::string>{"宏一", "b"}));
  m.SetOwnerWnd(nullptr);
}

}  // namespace
