#include "PlayerManager/Macro/RecordCreateListUI.h"

#include <memory>

#include "Log/yx_log.h"
#include "Module/WndBase/PageManage.h"
#include "MsgBox/MsgBox.h"
#include "PlayerManager/Macro/SaveMacroMsgBoxUI.h"
#include "PlayerManager/Macro/record_plans.h"
#include "Util/message_window.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "duilib/Core/UIDlgBuilder.h"

using namespace DuiLib;

namespace {

constexpr wchar_t kSkin[] = L"Macro/RecordCreateListItem.xml";
constexpr int kRowHeight = 32;

RecordCreateListUI::VideoViewer& Viewer() {
  static RecordCreateListUI::VideoViewer viewer;
  return viewer;
}

void Report(const char* keyword) { util::Report::Instance()->ReportStatInfo(keyword, ""); }

void ShowBox(HWND parent, const wchar_t* title, const std::string& text) {
  MsgBoxParams box;
  box.parent = parent;
  box.title = title;
  box.text = ::Utf8ToWide(text);
  ShowMsgBox(box);
}

}  // namespace

void RecordCreateListUI::SetVideoViewer(VideoViewer viewer) { Viewer() = std::move(viewer); }

RecordCreateListUI::RecordCreateListUI(HWND owner, CListUI* list, const std::string& entryFile)
    : owner_(owner), list_(list) {
  SetFixedHeight(kRowHeight);
  CPaintManagerUI* pm = list ? list->GetManager() : nullptr;
  CDialogBuilder builder;
  if (CControlUI* row = builder.Create(kSkin, nullptr, nullptr, pm, nullptr)) Add(row);
  if (pm) SetManager(pm, list, false);

  record_plans::Entry entry;
  record_plans::SplitEntry(entryFile, entry);
  suffix_ = entry.suffix;
  if (CControlUI* name = FindSubControl(_T("lab_record_name"))) name->SetText(::Utf8ToWide(entry.name).c_str());
  if (CControlUI* time = FindSubControl(_T("lab_record_time")))
    time->SetText(::Utf8ToWide(util::time::Instance()->FormatHms(entry.seconds)).c_str());
  if (CControlUI* sel = FindSubControl(_T("opt_record_sel"))) sel->SetUserData(::Utf8ToWide(entryFile).c_str());
  for (const wchar_t* button : {L"btn_rename_record", L"btn_look_record", L"btn_del_record"}) {
    if (CControlUI* c = FindSubControl(button))
      c->OnNotify += MakeDelegate(std::function<bool(void*)>([this](void* p) { return OnButton(p); }));
  }
}

std::string RecordCreateListUI::GetEntryFile() const {
  CControlUI* sel = const_cast<RecordCreateListUI*>(this)->FindSubControl(_T("opt_record_sel"));
  return sel ? ::W2U(sel->GetUserData().GetData()) : std::string();
}

bool RecordCreateListUI::OnButton(void* param) {
  auto* msg = static_cast<TNotifyUI*>(param);
  if (!msg || !msg->pSender || msg->sType != DUI_MSGTYPE_CLICK) return true;
  const CDuiString name = msg->pSender->GetName();
  if (name == _T("btn_rename_record")) {
    Rename();
  } else if (name == _T("btn_look_record")) {
    Look();
  } else if (name == _T("btn_del_record")) {
    Delete();
  }
  return true;
}

void RecordCreateListUI::Rename() {
  Report("recordfiledialog_rename_click");
  const std::string file = GetEntryFile();
  record_plans::Entry entry;
  if (!record_plans::SplitEntry(file, entry)) return;
  std::string newName;
  {
    CSaveMacroMsgBoxUI dialog(owner_, CSaveMacroMsgBoxUI::kPageRecordName);
    dialog.SetNames(::Utf8ToWide(entry.name));
    dialog.ShowModal();
    newName = dialog.GetName();
  }
  if (newName.empty()) return;
  std::string newFile;
  switch (record_plans::Rename(file, newName, newFile)) {
    case record_plans::RenameResult::kRenamed:
      if (CControlUI* label = FindSubControl(_T("lab_record_name"))) label->SetText(::Utf8ToWide(newName).c_str());
      if (CControlUI* sel = FindSubControl(_T("opt_record_sel"))) sel->SetUserData(::Utf8ToWide(newFile).c_str());
      break;
    case record_plans::RenameResult::kNameTaken: ShowBox(owner_, L"提示", record_plans::kNameTaken); break;
    case record_plans::RenameResult::kFailed: break;
  }
}

void RecordCreateListUI::Look() {
  Report("recordfiledialog_play_click");
  record_plans::Entry entry;
  if (!record_plans::SplitEntry(GetEntryFile(), entry) || !record_plans::VideoExists(entry.name)) {
    ShowBox(owner_, L"错误", "录屏文件不存在");
    return;
  }
  const std::string video = record_plans::VideoPath(entry.name);
  const HWND owner = owner_;
  CMessageWindow::Instance()->PostTask(owner, [owner, video] {
    if (!Viewer()) {
      YXLOG_W("no video viewer for %s", video.c_str());
      return;
    }
    ::EnableWindow(owner, FALSE);
    Viewer()(owner, video);
    ::EnableWindow(owner, TRUE);
  });
}

void RecordCreateListUI::Delete() {
  Report("recordfiledialog_rm_click");
  int result = CSaveMacroMsgBoxUI::kClosed;
  {
    CSaveMacroMsgBoxUI dialog(owner_, CSaveMacroMsgBoxUI::kPageMessage);
    dialog.SetMessage(L"提示", L"确定删除该录屏宏方案", L"");
    dialog.ShowModal();
    result = dialog.GetResult();
  }
  if (result != CSaveMacroMsgBoxUI::kConfirmed) return;
  record_plans::Delete(GetEntryFile());
  if (list_ && list_->Remove(this, true)) {
    if (CPaintManagerUI* pm = GetManager()) pm->AddDelayedCleanup(this);
  }
}
