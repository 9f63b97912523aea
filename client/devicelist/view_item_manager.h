// One preview tile of the tile view: the pad's picture (or a state overlay
// while there is none), its name with the in-place rename, grade, grant mark,
// check box and play marks, in the chosen tile size. Built from
// "MainUI\\xml\\pad_item.xml".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "PadStore/pad_info.h"
#include "duilib/UIlib.h"

namespace devlist {

// Tile sizes in per cent, by size index 1..6 (the view menu's index + 1); any other index reads as 100.
int TilePercent(int sizeIndex);
// The picture of a tile at 100 % in portrait; landscape swaps the sides.
inline constexpr int kTilePictureWidth = 180;
inline constexpr int kTilePictureHeight = 320;
inline constexpr int kTileNameHeight = 30;
SIZE TilePictureSize(int sizeIndex, bool portrait);
SIZE TileItemSize(int sizeIndex, bool portrait);
// The paint manager's name of a pad's preview picture.
std::wstring PreviewImageName(const std::string& padCode);

// Preview states a tile shows as an overlay (the others show the picture).
enum PreviewState { kPreviewLoading = 2, kPreviewFailed = 3 };

}  // namespace devlist

class ViewItemManager : public DuiLib::CContainerUI {
 public:
  ViewItemManager() = default;
  LPCTSTR GetClass() const override { return L"ViewItemManager"; }
  // Nothing is painted over the children, and the tile takes no focus or clicks itself.
  void DoPostPaint(HDC, const RECT&) override {}
  UINT GetControlFlags() const override { return 0; }

  // Builds the tile's parts from the tile skin (loaded once by the caller) under this container.
  bool Create(DuiLib::CDialogBuilder& skin, DuiLib::CPaintManagerUI* pm);
  void Fill(std::shared_ptr<PadInfo> pad, int sizeIndex, bool portrait);
  // State 2 loading, 3 failed (with the failure code), 5..10 the pad's troubles; others show the picture.
  void SetPreviewState(int state, int code = 0);
  // "Previewing" in place of the picture (the pad plays in a window).
  void SetPreviewing();
  void SetSelected(bool selected);
  bool IsSelected() const;
  // The group-control marks: the main pad and the second pad.
  void SetPlayMarks(bool main, bool second);
  // The sync or macro mark (a picture in "lab_state"; empty clears it): the grant logo gives way meanwhile.
  void SetStateMark(const std::wstring& picture);
  void SetSize(int sizeIndex, bool portrait);
  void SetName(const std::string& name);
  void Clear();
  void OpenEditor();
  void CommitRename();

  int64_t PadId() const { return pad_ ? pad_->padId : -1; }
  int64_t GroupId() const { return pad_ ? pad_->groupId : -1; }
  std::string PadCode() const { return pad_ ? pad_->padCode : std::string(); }
  const PadInfo* Pad() const { return pad_.get(); }
  int PreviewStateShown() const { return state_; }
  std::wstring PictureName() const { return picture_; }
  // An object the main window keeps with the tile for other subsystems.
  void SetBoundObject(void* object) { bound_ = object; }
  void* GetBoundObject() const { return bound_; }
  // Group control keeps tiles from reacting to hover and double-click.
  static void SetGroupControlMode(bool on);
  static bool GroupControlMode();

 private:
  bool OnHotNotify(void* param);
  bool OnEditNotify(void* param);
  void ApplyOverlay();
  void ApplySelectionImages();

  std::shared_ptr<PadInfo> pad_;
  int sizeIndex_ = 1;
  bool portrait_ = true;
  int state_ = 0;
  int padState_ = 0;  // maintenance, expiry, fault, restart or reset of the pad itself; 0 for none
  int failCode_ = 0;
  bool renamable_ = false;
  std::wstring name_;
  std::wstring picture_;
  void* bound_ = nullptr;
  DuiLib::CControlUI* frame_ = nullptr;
  DuiLib::CControlUI* normal_ = nullptr;
  DuiLib::COptionUI* sel_ = nullptr;
  DuiLib::CControlUI* img_ = nullptr;
  DuiLib::CControlUI* playBtn_ = nullptr;
  DuiLib::CControlUI* playView_ = nullptr;
  DuiLib::CControlUI* capture_ = nullptr;
  DuiLib::CControlUI* exchange_ = nullptr;
  DuiLib::CControlUI* renewal_ = nullptr;  // "renewalV2": the exchange under way
  DuiLib::CLabelUI* name_label_ = nullptr;
  DuiLib::CEditUI* edit_ = nullptr;
  DuiLib::CControlUI* hot_ = nullptr;
  DuiLib::CControlUI* renameLayout_ = nullptr;
  DuiLib::CControlUI* stateIconLayout_ = nullptr;
  DuiLib::CControlUI* nameBar_ = nullptr;
  DuiLib::CControlUI* grant_ = nullptr;
  DuiLib::CControlUI* stateMark_ = nullptr;
  DuiLib::CControlUI* grade_ = nullptr;
};
