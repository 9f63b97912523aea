// The row of the list view that shows one pad: name (renamed in place),
// grade, remaining time, system, state and grant mark, its check box and its
// play button. Registered with the control factory as "ListContainerElementEx".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PadStore/pad_info.h"
#include "duilib/UIlib.h"

namespace devlist {

// State text id and colour of a pad as its row shows it.
struct PadStateLook {
  const char* textId;
  DWORD color;
};
PadStateLook StateLook(const PadInfo& pad, int64_t serverTimeMs);
// Remaining time of a pad: "0" and the seconds text when it has run out.
std::wstring RemainingText(const PadInfo& pad, int64_t serverTimeMs);
// The current server time in ms.
int64_t ServerTimeMs();
// The grant mark of a pad row or tile: granted ("1"), being granted ("2"), else hidden.
void ShowGrantMark(DuiLib::CControlUI* grant, const std::string& authStatus);

}  // namespace devlist

class CListContainerElementExUI : public DuiLib::CListContainerElementUI {
 public:
  LPCTSTR GetClass() const override { return L"ListContainerElementExUI"; }
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(DuiLib::TEventUI& event) override;

  // Finds the sub-controls (once).
  void Bind();
  void Fill(std::shared_ptr<PadInfo> pad, int index, int64_t serverTimeMs);
  // 1 normal, 2 rebooting, 3 resetting; other values leave the state text.
  void SetTaskStatus(int taskStatus);
  void SetChecked(bool checked);
  bool IsChecked() const;
  // The group-control mark: the master pad, the second pad, or none.
  void SetSyncMark(bool main, bool second);
  // The connection mark of a mark kind (devlist::PadMark), drawn only on a checked row: a macro running on the
  // pad shows the macro mark instead, and without an open play window the mark goes.
  void UpdateConnectionMark(int kind, bool selected, bool macro);
  // The master pad of group control, which every row's connection mark reads.
  static void SetMainSyncPad(int64_t padId);
  // The pad plays in a window: "previewing" in the connection mark.
  void SetPreviewingMark();

  void OpenEditor(bool keepTyped);
  void CloseEditor();
  // Sends the rename when the typed name is new; the label shows it at once.
  void CommitRename();
  // After a rename reply: the name shown (a failure passes the previous one).
  void SetName(const std::string& name);

  int64_t PadId() const { return padId_; }
  int64_t GroupId() const { return groupId_; }
  const std::string& PadCode() const { return padCode_; }
  const std::wstring& CurrentName() const { return name_; }
  const PadInfo* Pad() const { return pad_.get(); }

 private:
  bool OnEditNotify(void* param);
  bool OnRenameClick(void* param);

  int64_t padId_ = -1;
  int64_t groupId_ = -1;
  std::string padCode_;
  bool renamable_ = false;
  std::wstring name_;
  bool bound_ = false;
  DuiLib::CControlUI* nameLayout_ = nullptr;
  DuiLib::CControlUI* renameLayout_ = nullptr;
  DuiLib::CControlUI* stateIconLayout_ = nullptr;
  DuiLib::CControlUI* rename_ = nullptr;
  DuiLib::CEditUI* edit_ = nullptr;
  DuiLib::CLabelUI* nameLabel_ = nullptr;
  DuiLib::CControlUI* speed_ = nullptr;
  DuiLib::CControlUI* gradeIcon_ = nullptr;
  DuiLib::CLabelUI* time_ = nullptr;
  DuiLib::CLabelUI* system_ = nullptr;
  DuiLib::CLabelUI* state_ = nullptr;
  DuiLib::CControlUI* root_ = nullptr;
  DuiLib::COptionUI* check_ = nullptr;
  DuiLib::CControlUI* grant_ = nullptr;
  DuiLib::CLabelUI* gradeName_ = nullptr;
  DuiLib::CControlUI* connect_ = nullptr;
  DuiLib::CControlUI* secondSwitch_ = nullptr;
  std::shared_ptr<PadInfo> pad_;
};

// Registers the row class with the control factory.
void RegisterPadRowControl();

namespace devlist {

// Makes the list hold one row for each of pads[first, last) and fills them,
// keeping the rows it has (rows are built from the loaded row skin).
void FillPadRows(DuiLib::CListUI* list, DuiLib::CDialogBuilder& rowSkin,
                 const std::vector<std::shared_ptr<PadInfo>>& pads, int first, int last, int64_t serverTimeMs);
// Stable sort of shown pads by a sort type (see PadSortLess); 4 keeps the order.
void SortPads(std::vector<std::shared_ptr<PadInfo>>& pads, int sortType);

}  // namespace devlist
