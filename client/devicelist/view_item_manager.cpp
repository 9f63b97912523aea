#include "devicelist/view_item_manager.h"

#include <atomic>
#include <cwchar>

#include "NetCore/data_manager.h"
#include "Util/text_convert.h"
#include "devicelist/device_texts.h"
#include "devicelist/name_filter.h"
#include "devicelist/pad_center_req_adapter.h"
#include "devicelist/pad_row.h"
#include "devicelist/view_menu_layout.h"

using namespace DuiLib;

namespace devlist {

int TilePercent(int sizeIndex) { return SizePercent(sizeIndex - 1); }

SIZE TilePictureSize(int sizeIndex, bool portrait) {
  const int percent = TilePercent(sizeIndex);
  const LONG w = kTilePictureWidth * percent / 100, h = kTilePictureHeight * percent / 100;
  return portrait ? SIZE{w, h} : SIZE{h, w};
}

SIZE TileItemSize(int sizeIndex, bool portrait) {
  const SIZE picture = TilePictureSize(sizeIndex, portrait);
  return SIZE{picture.cx + 8, picture.cy + kTileNameHeight + 8};
}

std::wstring PreviewImageName(const std::string& padCode) { return L"preview_" + ::Utf8ToWide(padCode); }

}  // namespace devlist

namespace {

std::atomic<bool> g_groupControl{false};

struct StateOverlay {
  int state;
  const char* textId;
  const char* key;
};
constexpr StateOverlay kOverlays[] = {
    {2, "id_text_loading", "loading"},         {3, "id_text_loading_failed", "fail"},
    {5, "id_text_state_dev_reboot", "reboot"}, {6, "id_text_set_recovery", "reset"},
    {7, "id_text_cloud_phone_fault", "fault"}, {8, "id_text_prohibited_from_using", "fault"},
    {9, "id_text_maintenance", "maintian"},    {10, "id_text_state_dev_Expired", "expire"},
};

const StateOverlay* OverlayOf(int state) {
  for (const auto& o : kOverlays)
    if (o.state == state) return &o;
  return nullptr;
}

int OverlayIconSize(int sizeIndex) { return sizeIndex <= 1 ? 48 : sizeIndex <= 3 ? 36 : 24; }

}  // namespace

void ViewItemManager::SetGroupControlMode(bool on) { g_groupControl.store(on); }

bool ViewItemManager::GroupControlMode() { return g_groupControl.load(); }

bool ViewItemManager::Create(CDialogBuilder& skin, CPaintManagerUI* pm) {
  SetDelayedDestroy(true);
  CControlUI* root = skin.Create(nullptr, pm, nullptr);
  if (!root || !Add(root)) return false;
  auto find = [&](LPCTSTR name) { return pm->FindSubControlByName(this, name); };
  frame_ = find(L"vlay_frame");
  normal_ = find(L"layout_normal");
  sel_ = dynamic_cast<COptionUI*>(find(L"opt_sel"));
  img_ = find(L"pad_img");
  playBtn_ = find(L"pad_Btn");
  playView_ = find(L"label_play_view");
  capture_ = find(L"lab_capture_control");
  exchange_ = find(L"btn_view_exchange_dev");
  name_label_ = dynamic_cast<CLabelUI*>(find(L"padName"));
  edit_ = dynamic_cast<CEditUI*>(find(L"edit_rename"));
  hot_ = find(L"hot_dbclick_btn");
  renameLayout_ = find(L"rename_layout");
  stateIconLayout_ = find(L"state_icon_layout");
  nameBar_ = find(L"hlay_name");
  grant_ = find(L"lab_grant_logo");
  stateMark_ = find(L"lab_state");
  grade_ = find(L"lab_grade");
  renewal_ = find(L"renewalV2");
  if (edit_) {
    edit_->SetVisible(false);
    edit_->OnNotify += MakeDelegate(this, &ViewItemManager::OnEditNotify);
  }
  if (hot_) {
    hot_->SetVisible(true);
    hot_->OnNotify += MakeDelegate(this, &ViewItemManager::OnHotNotify);
  }
  return true;
}

void ViewItemManager::Fill(std::shared_ptr<PadInfo> pad, int sizeIndex, bool portrait) {
  if (!pad) return;
  // An exchange under way is shown until the tile shows another pad.
  if (renewal_ && (!pad_ || pad_->padCode != pad->padCode)) renewal_->SetVisible(false);
  pad_ = std::move(pad);
  const PadInfo& p = *pad_;
  name_ = ::Utf8ToWide(p.padName);
  renamable_ = p.authStatus != "2";
  picture_ = devlist::PreviewImageName(p.padCode);
  SetUserData(::Utf8ToWide(p.padCode).c_str());
  AddCustomAttribute(L"remindswitch", ::Utf8ToWide(p.padCode).c_str());
  if (name_label_) {
    // Pads are often named alike ("Demo-0001", "Demo-0002"): a name too long for a small tile keeps the end
    // that tells them apart, and the tip holds it whole.
    name_label_->SetAttribute(L"endellipsis", L"false");
    name_label_->SetAttribute(L"startellipsis", L"true");
    name_label_->SetText(name_.c_str());
    name_label_->SetToolTip(name_.c_str());
  }
  if (grade_) {
    const std::string url = CDataManager::Instance()->GetGradeIconUrl(p.padGrade);
    grade_->SetAttribute(L"url", ::Utf8ToWide(url).c_str());
    grade_->SetVisible(!url.empty());
  }
  if (grant_) devlist::ShowGrantMark(grant_, p.authStatus);
  if (img_) img_->SetUserData(::Utf8ToWide(p.padCode).c_str());
  if (sel_) sel_->SetUserData(std::to_wstring(p.groupId).c_str());
  if (edit_) edit_->SetVisible(false);
  if (renameLayout_) renameLayout_->SetVisible(false);
  if (playView_) playView_->SetVisible(false);
  if (stateMark_) stateMark_->SetVisible(false);
  SetSize(sizeIndex, portrait);
  // Pads in trouble show their state over any picture; the others the loader's state.
  padState_ = 0;
  if (p.maintStatus == 1)
    padState_ = 9;
  else if (p.expireTime < devlist::ServerTimeMs())  // the row's rule
    padState_ = 10;
  else if (p.faultStatus == 1)
    padState_ = 7;
  else if (p.taskStatus == 2)
    padState_ = 5;
  else if (p.taskStatus == 3)
    padState_ = 6;
  SetPreviewState(p.previewLoaded ? 0 : p.previewState);
}

void ViewItemManager::SetSize(int sizeIndex, bool portrait) {
  sizeIndex_ = sizeIndex < 1 || sizeIndex > 6 ? 1 : sizeIndex;
  portrait_ = portrait;
  const SIZE picture = devlist::TilePictureSize(sizeIndex_, portrait_);
  const SIZE item = devlist::TileItemSize(sizeIndex_, portrait_);
  SetFixedWidth(item.cx);
  SetFixedHeight(item.cy);
  if (img_) {
    img_->SetFixedWidth(picture.cx);
    img_->SetFixedHeight(picture.cy);
  }
  auto place = [](CControlUI* c, LONG l, LONG t, LONG r, LONG b) {
    if (c)
      c->SetAttribute(L"pos", (std::to_wstring(l) + L"," + std::to_wstring(t) + L"," + std::to_wstring(r) + L"," +
                               std::to_wstring(b))
                                  .c_str());
  };
  const LONG w = picture.cx, h = picture.cy;
  place(hot_, 24, h, w - 40, h + devlist::kTileNameHeight);
  place(sel_, 0, 0, 36, 36);
  place(playBtn_, w - 32, h - 32, w - 4, h - 4);
  place(playView_, w - 44, 4, w - 4, 24);
  place(exchange_, 4, h - 28, 28, h - 4);
  ApplySelectionImages();
  ApplyOverlay();
}

void ViewItemManager::ApplySelectionImages() {
  if (!sel_) return;
  const int percent = devlist::TilePercent(sizeIndex_);
  const wchar_t* set = percent >= 80 ? L"80" : percent < 50 ? L"30" : L"50";
  if (frame_)
    frame_->SetBkImage((std::wstring(L"file='MainUI/img/") + set + (sel_->IsSelected() ? L"-sel" : L"-unsel") +
                        L".png' corner='6,6,6,6'")
                           .c_str());
  const int box = sizeIndex_ <= 1 ? 20 : sizeIndex_ <= 3 ? 18 : 16;
  wchar_t image[160];
  swprintf(image, 160, L"file='MainUI/img/ico-sel-h-%d.png' dest='%d,%d,%d,%d'", sizeIndex_, 6, 6, 6 + box, 6 + box);
  sel_->SetAttribute(L"normalimage", image);
  swprintf(image, 160, L"file='MainUI/img/ico-sel-s-%d.png' dest='%d,%d,%d,%d'", sizeIndex_, 6, 6, 6 + box, 6 + box);
  sel_->SetAttribute(L"selectedimage", image);
}

void ViewItemManager::SetPreviewState(int state, int code) {
  state_ = padState_ != 0 ? padState_ : state;
  failCode_ = code;
  ApplyOverlay();
}

void ViewItemManager::ApplyOverlay() {
  if (!img_) return;
  const StateOverlay* overlay = OverlayOf(state_);
  if (!overlay) {
    img_->SetText(L"");
    img_->SetForeImage(L"");
    img_->SetBkImage(picture_.c_str());
    Invalidate();
    return;
  }
  const SIZE picture = devlist::TilePictureSize(sizeIndex_, portrait_);
  const int icon = OverlayIconSize(sizeIndex_);
  const int left = (picture.cx - icon) / 2, top = picture.cy / 2 - icon - 4;
  wchar_t image[200];
  swprintf(image, 200, L"file='MainUI/img/%ls-%d.png' dest='%d,%d,%d,%d'", ::Utf8ToWide(overlay->key).c_str(),
           sizeIndex_, left, top, left + icon, top + icon);
  std::wstring text = devlist::Text(overlay->textId);
  if (state_ == devlist::kPreviewFailed) {
    wchar_t withCode[160];
    swprintf(withCode, 160, L"%ls:%d", text.c_str(), failCode_);
    text = withCode;
  }
  const wchar_t* wrap = sizeIndex_ <= 1  ? L"<f 140><c 2C2C33>%ls</c></f>"
                        : sizeIndex_ > 3 ? L"<f 10><c 2C2C33>%ls</c></f>"
                                         : L"<f 12><c 2C2C33>%ls</c></f>";
  wchar_t html[256];
  swprintf(html, 256, wrap, text.c_str());
  img_->SetBkImage(L"");
  img_->SetForeImage(image);
  img_->SetAttribute(L"align", L"center");
  img_->SetAttribute(L"showhtml", L"true");
  img_->SetText(html);
  Invalidate();
}

void ViewItemManager::SetPreviewing() {
  state_ = 1;
  if (!img_) return;
  img_->SetBkImage(L"");
  img_->SetForeImage(L"");
  img_->SetText(devlist::Text("id_text_previewing_in_progress").c_str());
  if (playView_) playView_->SetVisible(true);
}

void ViewItemManager::SetStateMark(const std::wstring& picture) {
  if (!stateMark_) return;
  const bool shown = !picture.empty();
  const int side = sizeIndex_ > 3 ? 14 : 16;
  stateMark_->SetFixedWidth(side);
  stateMark_->SetFixedHeight(side);
  stateMark_->SetBkImage(picture.c_str());
  stateMark_->SetVisible(shown);
  if (grant_) {
    if (shown && grant_->IsVisible()) {
      grant_->SetTag(1);  // hidden for the mark: back when it goes
      grant_->SetVisible(false);
    } else if (!shown && grant_->GetTag() == 1) {
      grant_->SetTag(0);
      grant_->SetVisible(true);
    }
  }
  Invalidate();
}

void ViewItemManager::SetSelected(bool selected) {
  if (sel_ && sel_->IsSelected() != selected) sel_->Selected(selected, false);
  ApplySelectionImages();
}

bool ViewItemManager::IsSelected() const { return sel_ && sel_->IsSelected(); }

void ViewItemManager::SetPlayMarks(bool main, bool second) {
  if (!playView_) return;
  if (!main && !second) {
    playView_->SetVisible(false);
    return;
  }
  wchar_t image[80];
  swprintf(image, 80, portrait_ ? L"MainUI/img/%ls-play-%d.png" : L"MainUI/img/%ls-play-v%d.png",
           main ? L"main" : L"second", sizeIndex_);
  playView_->SetBkImage(image);
  playView_->SetVisible(true);
  if (exchange_) {
    exchange_->SetBkImage(sizeIndex_ <= 1   ? L"MainUI/img/second-100.png"
                          : sizeIndex_ <= 3 ? L"MainUI/img/second-60.png"
                                            : L"MainUI/img/second-40.png");
    exchange_->SetVisible(second);
  }
}

void ViewItemManager::SetName(const std::string& name) {
  if (name.empty()) return;
  name_ = ::Utf8ToWide(name);
  if (pad_) pad_->padName = name;
  if (name_label_) {
    name_label_->SetText(name_.c_str());
    name_label_->SetToolTip(name_.c_str());
  }
}

void ViewItemManager::Clear() {
  pad_.reset();
  picture_.clear();
  state_ = 0;
  if (name_label_) name_label_->SetText(L"");
  if (img_) {
    img_->SetBkImage(L"");
    img_->SetForeImage(L"");
    img_->SetText(L"");
  }
  SetSelected(false);
}

void ViewItemManager::OpenEditor() {
  if (!renamable_ || !edit_ || g_groupControl.load()) return;
  if (hot_) hot_->SetVisible(false);
  if (stateIconLayout_) stateIconLayout_->SetVisible(false);
  if (renameLayout_) renameLayout_->SetVisible(true);
  if (name_label_) name_label_->SetVisible(false);
  edit_->SetVisible(true);
  edit_->SetText(name_.c_str());
  edit_->SetFocus();
  edit_->SetSelAll();
}

void ViewItemManager::CommitRename() {
  if (!edit_ || !edit_->IsVisible()) return;
  const std::wstring typed = edit_->GetText().GetData();
  edit_->SetVisible(false);
  if (renameLayout_) renameLayout_->SetVisible(false);
  if (stateIconLayout_) stateIconLayout_->SetVisible(true);
  if (name_label_) name_label_->SetVisible(true);
  if (hot_) hot_->SetVisible(true);
  if (typed.empty() || typed == name_ || !pad_) return;
  PadCenterReqAdpater::ReqUpdatePadName(m_pManager ? m_pManager->GetPaintWindow() : nullptr,
                                        static_cast<int32_t>(pad_->groupId), static_cast<int32_t>(pad_->groupId >> 32),
                                        pad_->padId, W2U(typed),
                                        dynamic_cast<DuiLib::CContainerUI*>(GetParent())
                                            ? dynamic_cast<DuiLib::CContainerUI*>(GetParent())->GetItemIndex(this)
                                            : -1,
                                        false);
  if (name_label_) name_label_->SetText(typed.c_str());
}

bool ViewItemManager::OnEditNotify(void* param) {
  auto* msg = static_cast<TNotifyUI*>(param);
  if (msg && (msg->sType == DUI_MSGTYPE_RETURN || msg->sType == DUI_MSGTYPE_KILLFOCUS))
    CommitRename();
  else if (msg && msg->sType == DUI_MSGTYPE_TEXTCHANGED)
    devlist::FilterNameEdit(edit_);
  return true;
}

bool ViewItemManager::OnHotNotify(void* param) {
  auto* msg = static_cast<TNotifyUI*>(param);
  if (!msg || g_groupControl.load()) return true;
  if (msg->sType == DUI_MSGTYPE_DBCLICK) {
    OpenEditor();
  } else if (msg->sType == DUI_MSGTYPE_MOUSEENTER) {
    if (nameBar_) nameBar_->SetBkColor(0xFFE1E1E5);
  } else if (msg->sType == DUI_MSGTYPE_MOUSELEAVE) {
    if (nameBar_ && nameBar_->IsVisible()) nameBar_->SetBkColor(0xFFFFFFFF);
  }
  return true;
}
