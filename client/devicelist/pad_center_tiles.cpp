// The device area's tile view: filling the tiles from the display list,
// checking them, and the preview pictures and live frames they show.
#include <algorithm>
#include <cstring>

#include "Log/yx_log.h"
#include "NetCore/service_data_manage.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_row.h"
#include "devicelist/pad_selection.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/view_item_manager.h"

using namespace DuiLib;

namespace {

// Nearest-pixel scaling of straight ARGB rows into the tile's picture size.
std::vector<std::uint32_t> Thumbnail(const std::uint32_t* argb, int width, int height, int toWidth, int toHeight) {
  std::vector<std::uint32_t> out(static_cast<size_t>(toWidth) * toHeight);
  for (int y = 0; y < toHeight; ++y) {
    const int sy = y * height / toHeight;
    for (int x = 0; x < toWidth; ++x)
      out[static_cast<size_t>(y) * toWidth + x] = argb[static_cast<size_t>(sy) * width + x * width / toWidth];
  }
  return out;
}

// A quarter turn: the picture turned by 270 degrees (clockwise), as a landscape tile shows a portrait screen.
std::vector<std::uint32_t> Rotate270(const std::vector<std::uint32_t>& argb, int width, int height) {
  std::vector<std::uint32_t> out(argb.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out[static_cast<size_t>(width - 1 - x) * height + y] = argb[static_cast<size_t>(y) * width + x];
  return out;
}

}  // namespace

void PadCenterUI::SetViewMode(int mode) {
  viewMode_ = mode == PadCenterMenu::kListMode ? PadCenterMenu::kListMode : PadCenterMenu::kTilesMode;
  if (CControlUI* live = pm_->FindSubControlByName(this, L"opt_switch_image"))
    live->SetVisible(viewMode_ == PadCenterMenu::kTilesMode);
  pager_.Reset();
  // The page first, so the list is filled at its own height.
  ChoosePage();
  Redraw(true);
}

void PadCenterUI::SetTileSize(int sizeIndex, bool portrait) {
  tileSize_ = sizeIndex < 1 || sizeIndex > 6 ? 1 : sizeIndex;
  portrait_ = portrait;
  if (!tiles_) return;
  // Pictures were cut to the old size: they come again.
  for (const auto& pad : display_) pm_->RemoveImage(devlist::PreviewImageName(pad->padCode).c_str());
  tiles_->RemoveAll();
  if (viewMode_ == PadCenterMenu::kTilesMode) Redraw(true);
}

int PadCenterUI::TileCount() const { return tiles_ ? tiles_->GetCount() : 0; }

ViewItemManager* PadCenterUI::TileAt(int index) const {
  return tiles_ && index >= 0 && index < tiles_->GetCount() ? dynamic_cast<ViewItemManager*>(tiles_->GetItemAt(index))
                                                            : nullptr;
}

ViewItemManager* PadCenterUI::TileOfPad(int64_t padId) const {
  for (int i = 0; i < TileCount(); ++i)
    if (ViewItemManager* tile = TileAt(i); tile && tile->PadId() == padId) return tile;
  return nullptr;
}

void PadCenterUI::FillTiles() {
  if (!tiles_ || !tileSkinLoaded_ || closing_) return;
  tiles_->SetItemSize(devlist::TileItemSize(tileSize_, portrait_));
  const int count = static_cast<int>(display_.size());
  while (tiles_->GetCount() > count) tiles_->RemoveAt(tiles_->GetCount() - 1);
  while (tiles_->GetCount() < count) {
    auto* tile = new ViewItemManager();
    if (!tiles_->Add(tile)) break;
    if (!tile->Create(tileBuilder_, pm_)) {
      tiles_->Remove(tile);
      break;
    }
  }
  const auto& set = devlist::CheckedPads::Instance();
  for (int i = 0; i < count && i < tiles_->GetCount(); ++i) {
    ViewItemManager* tile = TileAt(i);
    if (!tile) continue;
    PadInfo stored;
    if (PadDataManager::Instance()->GetPadById(stored, display_[static_cast<size_t>(i)]->padId) == 0) {
      display_[static_cast<size_t>(i)]->previewLoaded = stored.previewLoaded;
      display_[static_cast<size_t>(i)]->previewState = stored.previewState;
    }
    tile->Fill(display_[static_cast<size_t>(i)], tileSize_, portrait_);
    if (pm_->GetImage(tile->PictureName().c_str())) tile->SetPreviewState(0);
    tile->SetSelected(set.IsChecked(tile->PadId()));
  }
}

bool PadCenterUI::CheckTile(int index, bool checked, bool invert) {
  ViewItemManager* tile = TileAt(index);
  if (!tile) return false;
  const bool value = invert ? !tile->IsSelected() : checked;
  if (!CheckPad(tile->PadId(), tile->GroupId(), value)) return false;
  tile->SetSelected(value);
  return true;
}

bool PadCenterUI::CheckRow(int index, bool checked, bool invert) {
  if (!list_ || index < 0 || index >= list_->GetCount()) return false;
  auto* row = dynamic_cast<CListContainerElementExUI*>(list_->GetItemAt(index));
  if (!row) return false;
  const bool value = invert ? !row->IsChecked() : checked;
  if (!CheckPad(row->PadId(), row->GroupId(), value)) return false;
  row->SetChecked(value);
  return true;
}

// ---- pictures ----

void PadCenterUI::SetTilePicture(const std::wstring& name, int width, int height, const std::uint32_t* argb,
                                 bool alpha) {
  const SIZE size = devlist::TilePictureSize(tileSize_, portrait_);
  std::vector<std::uint32_t> thumb = Thumbnail(argb, width, height, size.cx, size.cy);
  pm_->RemoveImage(name.c_str());
  if (!pm_->AddImage(name.c_str(), size.cx, size.cy, thumb.data(), alpha)) return;
  for (int i = 0; i < TileCount(); ++i) {
    ViewItemManager* tile = TileAt(i);
    if (!tile || tile->PictureName() != name) continue;
    tile->SetPreviewState(0);
    tile->Invalidate();
    break;  // one tile a pad
  }
}

void PadCenterUI::PlaySetBkImgFromMem(const std::string& bytes, const std::wstring& name) {
  if (name.empty()) {
    YXLOG(3, "%s", "strImageName == NULL.\r\n");
    return;
  }
  // A streamed tile shows its live frames, not the screenshots.
  if (syncMode_ || closing_ || unwantedPictures_.count(name)) return;
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  if (!CRenderEngine::DecodeImage(bytes, &width, &height, &argb)) {
    YXLOG(3, "%s", "strImgData is error");
    return;
  }
  // Portrait tiles keep the screen upright; landscape tiles turn it.
  if (!portrait_ && height > width) {
    argb = Rotate270(argb, width, height);
    std::swap(width, height);
  }
  SetTilePicture(name, width, height, argb.data(), true);
}

void PadCenterUI::OnPreviewFrame(const std::string& padCode, const std::uint8_t* pixels, size_t size, int width,
                                 int height) {
  if (width <= 0 || height <= 0 || size < static_cast<size_t>(width) * height * 4) return;
  // 32-bit B, G, R, A pixels read as little-endian words are straight ARGB.
  auto frame = std::make_shared<std::vector<std::uint32_t>>(static_cast<size_t>(width) * height);
  std::memcpy(frame->data(), pixels, frame->size() * 4);
  std::weak_ptr<bool> alive = alive_;
  CMessageWindow::Instance()->PostTask(Window(), [this, alive, padCode, frame, width, height] {
    auto live = alive.lock();
    if (!live || !*live || closing_ || syncMode_) return;
    SetTilePicture(devlist::PreviewImageName(padCode), width, height, frame->data(), false);
  });
}

void PadCenterUI::SetLivePreviews(bool on) {
  livePreviews_ = on;
  if (auto* option = dynamic_cast<COptionUI*>(pm_->FindSubControlByName(this, L"opt_switch_image")))
    if (option->IsSelected() != on) option->Selected(on, false);
  if (!on) {
    StopLivePreviews();
    return;
  }
  // The connection information of pads not yet known comes first; its reply starts their streams.
  if (!CServiceDataManage::Instance()->ReqPadConnectInfo(Window())) RefreshLivePreviews();
}

std::vector<std::string> PadCenterUI::VisibleTileCodes() {
  std::vector<std::string> codes;
  if (!tiles_ || viewMode_ != PadCenterMenu::kTilesMode) return codes;
  for (int i = 0; i < TileCount(); ++i) {
    const RECT pos = TileAt(i) ? TileAt(i)->GetPos() : RECT{};
    if (pos.right <= pos.left) {  // tiles just filled are placed first
      pm_->UpdateLayout();
      break;
    }
  }
  const RECT view = tiles_->GetPos();
  for (int i = 0; i < TileCount(); ++i) {
    ViewItemManager* tile = TileAt(i);
    if (!tile || !tile->IsVisible()) continue;
    const RECT pos = tile->GetPos();
    if (pos.bottom <= view.top || pos.top >= view.bottom || pos.right <= pos.left) continue;
    codes.push_back(tile->PadCode());
  }
  return codes;
}

void PadCenterUI::RefreshLivePreviews() {
  if (!livePreviews_ || closing_) return;
  // Only pads whose connection information is known can stream; the others keep their screenshots.
  std::vector<std::string> codes;
  if (!syncMode_)
    for (std::string& code : VisibleTileCodes())
      if (NodesManager::Instance()->HasNode(code)) codes.push_back(std::move(code));
  if (codes == live_) return;
  live_ = codes;
  unwantedPictures_.clear();
  for (const std::string& code : codes) unwantedPictures_.insert(devlist::PreviewImageName(code));
  SetStreamPads(codes);
  // An empty list stops the previews.
  YunPlayManager::Instance()->UpdatePreview(codes, false);
}

void PadCenterUI::StopLivePreviews() {
  const bool streaming = !live_.empty();
  live_.clear();
  unwantedPictures_.clear();
  SetStreamPads({});
  if (streaming) YunPlayManager::Instance()->StopPreview();
}

void PadCenterUI::ShowPadAgain(const PadInfo& pad) {
  if (!TileOfPad(pad.padId) || syncMode_) return;
  if (std::find(live_.begin(), live_.end(), pad.padCode) != live_.end())
    AddStreamPad(pad.padCode);
  else
    ShowPad(pad.padId, pad.padCode);
}

// ---- messages and notifications ----

bool PadCenterUI::HandleTileMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kMsgPreviewPicture: {
      const std::string bytes = TakeMessageBytes(wParam);
      const std::string code = TakeMessageText(static_cast<WPARAM>(lParam));
      if (!closing_ && !bytes.empty() && !code.empty()) PlaySetBkImgFromMem(bytes, devlist::PreviewImageName(code));
      return true;
    }
    case kMsgPreviewFailed: {
      const std::string code = TakeMessageText(static_cast<WPARAM>(lParam));
      if (closing_ || syncMode_ || code.empty()) return true;
      PadInfo pad;
      if (PadDataManager::Instance()->GetPadByCode(pad, code) != 0) return true;
      if (ViewItemManager* tile = TileOfPad(pad.padId))
        tile->SetPreviewState(devlist::kPreviewFailed, static_cast<int>(wParam));
      return true;
    }
    default: return false;
  }
}

bool PadCenterUI::OnTileNotify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name == L"opt_switch_image") {
    SetLivePreviews(static_cast<COptionUI*>(msg.pSender)->IsSelected());
    return true;
  }
  // Tiles scrolled into view are streamed instead of those that left it.
  if (msg.sType == DUI_MSGTYPE_SCROLL && msg.pSender == tiles_) {
    RefreshLivePreviews();
    if (syncStarted_) RefreshInView();
  }
  // The release of a band that checked pads is no click: a box it toggled shows the selection again.
  const bool isClick = msg.sType == DUI_MSGTYPE_CLICK || msg.sType == DUI_MSGTYPE_ITEMCLICK ||
                       (msg.sType == DUI_MSGTYPE_SELECTCHANGED && (name == L"opt_sel" || name == L"checkbox_sel"));
  if (isClick && consumeBand_ && consumeBand_()) {
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) Redraw(true);
    return true;
  }
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name == L"opt_sel") {
    for (CControlUI* c = msg.pSender; c; c = c->GetParent()) {
      auto* tile = dynamic_cast<ViewItemManager*>(c);
      if (!tile) continue;
      const bool checked = static_cast<COptionUI*>(msg.pSender)->IsSelected();
      if (!CheckPad(tile->PadId(), tile->GroupId(), checked)) {
        tile->SetSelected(false);
        Tip(devlist::CheckLimitText(), 2);
      } else {
        tile->SetSelected(checked);
      }
      RefreshCheckState();
      return true;
    }
    return false;
  }
  if (msg.sType == DUI_MSGTYPE_CLICK && name == L"pad_Btn") {
    for (CControlUI* c = msg.pSender; c; c = c->GetParent())
      if (auto* tile = dynamic_cast<ViewItemManager*>(c)) {
        PlayPad(tile->PadId());
        return true;
      }
  }
  return false;
}
