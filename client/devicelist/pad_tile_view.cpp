/*
 * Shows the host's shown pads as tiles, index for index, and gives them pictures from two sources:
 * screenshots arriving as messages and live frames passed to SetFrame. Both end in SetTilePicture,
 * which stores a scaled image in the paint manager under a name made from the pad code. live_
 * holds the codes being streamed and unwantedPictures_ their picture names, so that a late
 * screenshot does not cover a live frame. Attach has to run before Fill, which does nothing
 * without the tile container and its skin.
 */
#include "devicelist/pad_tile_view.h"

#include <algorithm>

#include "Log/yx_log.h"
#include "NetCore/service_data_manage.h"
#include "PlayerManager/nodes_manager.h"
#include "SyncPlay/yun_play_manager.h"
#include "devicelist/device_area_host.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_selection.h"
#include "devicelist/screen_shot_adapter.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/view_item_manager.h"

using namespace DuiLib;

namespace {

// Nearest-pixel scaling of straight ARGB rows into the tile's picture size.
std::vector<std::uint32_t> Thumbnail(const std::uint32_t* argb, int width, int height, int toWidth, int toHeight) {
  // Integer division picks the source pixel: going from 1080 columns to 270, x = 269 reads column
  // 269 * 1080 / 270 = 1076, so the index stays inside the source.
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
  // The result has rows of `height` pixels, so the caller must swap its width and height. In a
  // picture 2 wide and 3 high, the top right pixel (1, 0) goes to index 0 and the top left one (0,
  // 0) to index 3.
  std::vector<std::uint32_t> out(argb.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out[static_cast<size_t>(width - 1 - x) * height + y] = argb[static_cast<size_t>(y) * width + x];
  return out;
}

}  // namespace

void PadTileView::Attach(CControlUI* root) {
  CPaintManagerUI* pm = host_.PaintManager();
  if (!pm) return;
  tiles_ = dynamic_cast<CTileLayoutUI*>(pm->FindSubControlByName(root, L"tlay_dev_view"));
  tileSkinLoaded_ = tileBuilder_.Load(L"MainUI\\xml\\pad_item.xml");
}

bool PadTileView::SetTileSize(int sizeIndex, bool portrait) {
  // An index outside 1..6 becomes 1: both 0 and 7 give size 1.
  tileSize_ = sizeIndex < 1 || sizeIndex > 6 ? 1 : sizeIndex;
  portrait_ = portrait;
  // The size and orientation are kept even before there is a container, so a later Fill uses them.
  if (!tiles_) return false;
  // Pictures were cut to the old size: they come again.
  for (const auto& pad : host_.Shown())
    host_.PaintManager()->RemoveImage(devlist::PreviewImageName(pad->padCode).c_str());
  // The view stays empty until Fill runs again, which builds the tiles and applies the new item
  // size.
  tiles_->RemoveAll();
  return true;
}

int PadTileView::TileCount() const { return tiles_ ? tiles_->GetCount() : 0; }

ViewItemManager* PadTileView::TileAt(int index) const {
  return tiles_ && index >= 0 && index < tiles_->GetCount() ? dynamic_cast<ViewItemManager*>(tiles_->GetItemAt(index))
                                                            : nullptr;
}

ViewItemManager* PadTileView::TileOfPad(int64_t padId) const {
  for (int i = 0; i < TileCount(); ++i)
    if (ViewItemManager* tile = TileAt(i); tile && tile->PadId() == padId) return tile;
  return nullptr;
}

void PadTileView::Fill() {
  if (!tiles_ || !tileSkinLoaded_ || host_.Closing()) return;
  CPaintManagerUI* pm = host_.PaintManager();
  auto& shown = host_.Shown();
  tiles_->SetItemSize(devlist::TileItemSize(tileSize_, portrait_));
  const int count = static_cast<int>(shown.size());
  while (tiles_->GetCount() > count) tiles_->RemoveAt(tiles_->GetCount() - 1);
  // Existing tiles are reused and only the difference is made: from 3 tiles to 5 pads, two are
  // created. A failure ends the loop with fewer tiles than pads, which is why the filling loop
  // below is bounded by both counts.
  while (tiles_->GetCount() < count) {
    auto* tile = new ViewItemManager();
    if (!tiles_->Add(tile)) break;
    if (!tile->Create(tileBuilder_, pm)) {
      tiles_->Remove(tile);
      break;
    }
  }
  const auto& set = devlist::CheckedPads::Instance();
  for (int i = 0; i < count && i < tiles_->GetCount(); ++i) {
    ViewItemManager* tile = TileAt(i);
    if (!tile) continue;
    auto& pad = shown[static_cast<size_t>(i)];
    // The store's preview fields replace those of the shown record before the tile is filled from
    // it. A pad the store no longer holds keeps the values it had.
    PadInfo stored;
    if (PadDataManager::Instance()->GetPadById(stored, pad->padId) == 0) {
      pad->previewLoaded = stored.previewLoaded;
      pad->previewState = stored.previewState;
    }
    tile->Fill(pad, tileSize_, portrait_);
    // State 0 is also what SetTilePicture sets once a picture is in place; a picture still held
    // under this name counts the same, so the tile need not wait for a new one.
    if (pm->GetImage(tile->PictureName().c_str())) tile->SetPreviewState(0);
    tile->SetSelected(set.IsChecked(tile->PadId()));
  }
}

bool PadTileView::CheckTile(int index, bool checked, bool invert) {
  ViewItemManager* tile = TileAt(index);
  if (!tile) return false;
  // With invert the tile's own state decides and `checked` is ignored.
  const bool value = invert ? !tile->IsSelected() : checked;
  // The selection is asked before the tile changes, so a refusal leaves the tile as it was.
  if (!host_.CheckPad(tile->PadId(), tile->GroupId(), value)) return false;
  tile->SetSelected(value);
  return true;
}

void PadTileView::SetSyncMarks(int64_t mainPad, int64_t secondPad) {
  // Visits all tiles, not just the two named, so that marks from an earlier pair are taken away. A
  // second pad of 0 or less marks no tile as second.
  for (int i = 0; i < TileCount(); ++i)
    if (ViewItemManager* tile = TileAt(i))
      tile->SetPlayMarks(tile->PadId() == mainPad, secondPad > 0 && tile->PadId() == secondPad);
}

// ---- pictures ----

void PadTileView::SetTilePicture(const std::wstring& name, int width, int height, const std::uint32_t* argb,
                                 bool alpha) {
  CPaintManagerUI* pm = host_.PaintManager();
  // Scaling happens once, to the size of the current tiles; SetTileSize therefore has to drop the
  // stored pictures when the size changes.
  const SIZE size = devlist::TilePictureSize(tileSize_, portrait_);
  std::vector<std::uint32_t> thumb = Thumbnail(argb, width, height, size.cx, size.cy);
  // The picture is replaced by name, and the tile that shows it is then found by the same name,
  // because frames and screenshots come with a pad code and not with a tile.
  pm->RemoveImage(name.c_str());
  if (!pm->AddImage(name.c_str(), size.cx, size.cy, thumb.data(), alpha)) return;
  for (int i = 0; i < TileCount(); ++i) {
    ViewItemManager* tile = TileAt(i);
    if (!tile || tile->PictureName() != name) continue;
    tile->SetPreviewState(0);
    tile->Invalidate();
    break;  // one tile a pad
  }
}

void PadTileView::PlaySetBkImgFromMem(const std::string& bytes, const std::wstring& name) {
  if (name.empty()) {
    YXLOG(3, "%s", "strImageName == NULL.\r\n");
    return;
  }
  // A streamed tile shows its live frames, not the screenshots.
  if (host_.SyncMode() || host_.Closing() || unwantedPictures_.count(name)) return;
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  // Decoding comes before any change to the tile, so bytes that are no picture leave the present
  // one standing.
  if (!CRenderEngine::DecodeImage(bytes, &width, &height, &argb)) {
    YXLOG(3, "%s", "strImgData is error");
    return;
  }
  // Portrait tiles keep the screen upright; landscape tiles turn it.
  if (!portrait_ && height > width) {
    // A 720 by 1280 screenshot becomes 1280 by 720. The swap has to follow the turn, since
    // Rotate270 needs the old measures and the scaling needs the new ones.
    argb = Rotate270(argb, width, height);
    std::swap(width, height);
  }
  SetTilePicture(name, width, height, argb.data(), true);
}

void PadTileView::SetFrame(const std::string& padCode, const std::uint32_t* argb, int width, int height) {
  // Frames are not checked against unwantedPictures_, because the names in that set are those of
  // the streamed pads themselves.
  if (host_.Closing() || host_.SyncMode()) return;
  SetTilePicture(devlist::PreviewImageName(padCode), width, height, argb, false);
}

void PadTileView::SetLivePreviews(bool on) {
  livePreviews_ = on;
  // Brings the switch in line when the call did not come from it. The false argument keeps it from
  // announcing the change, which Notify would turn into another call of this method.
  if (auto* option =
          dynamic_cast<COptionUI*>(host_.PaintManager()->FindSubControlByName(host_.AreaRoot(), L"opt_switch_image")))
    if (option->IsSelected() != on) option->Selected(on, false);
  if (!on) {
    StopLivePreviews();
    return;
  }
  // The connection information of pads not yet known comes first; its reply starts their streams.
  if (!CServiceDataManage::Instance()->ReqPadConnectInfo(host_.Window())) RefreshLivePreviews();
}

std::vector<std::string> PadTileView::VisibleCodes() {
  std::vector<std::string> codes;
  if (!tiles_ || !host_.TilesShown()) return codes;
  for (int i = 0; i < TileCount(); ++i) {
    // An empty rectangle means that layout has not run since the tiles were filled. One
    // UpdateLayout places them all, so the search ends at the first such tile.
    const RECT pos = TileAt(i) ? TileAt(i)->GetPos() : RECT{};
    if (pos.right <= pos.left) {  // tiles just filled are placed first
      host_.PaintManager()->UpdateLayout();
      break;
    }
  }
  const RECT view = tiles_->GetPos();
  for (int i = 0; i < TileCount(); ++i) {
    ViewItemManager* tile = TileAt(i);
    if (!tile || !tile->IsVisible()) continue;
    const RECT pos = tile->GetPos();
    // A tile partly in view counts: with the view from 0 to 600, a tile at 590..700 is kept and
    // one at 600..710 is not. Tiles still without a width are left out.
    if (pos.bottom <= view.top || pos.top >= view.bottom || pos.right <= pos.left) continue;
    codes.push_back(tile->PadCode());
  }
  return codes;
}

void PadTileView::RefreshLivePreviews() {
  if (!livePreviews_ || host_.Closing()) return;
  // Only pads whose connection information is known can stream; the others keep their screenshots.
  std::vector<std::string> codes;
  if (!host_.SyncMode())
    for (std::string& code : VisibleCodes())
      if (NodesManager::Instance()->HasNode(code)) codes.push_back(std::move(code));
  // The same pads in the same order leave the running streams alone, so this can be called after
  // every small scroll. In sync mode the new list is empty, which ends streams that were running.
  if (codes == live_) return;
  // The records of what is streamed are updated before the streams are, so a screenshot arriving
  // from here on is already turned away for these pads.
  live_ = codes;
  unwantedPictures_.clear();
  for (const std::string& code : codes) unwantedPictures_.insert(devlist::PreviewImageName(code));
  loader_.SetStreamPads(codes);
  // An empty list stops the previews.
  YunPlayManager::Instance()->UpdatePreview(codes, false);
}

void PadTileView::RestartLivePreviews() {
  // With live_ emptied, the comparison in RefreshLivePreviews no longer finds the lists equal, and
  // the same pads are streamed again.
  live_.clear();
  RefreshLivePreviews();
}

void PadTileView::StopLivePreviews() {
  // Has to be read before live_ is cleared, since StopPreview is called only if something was
  // streaming. Clearing the unwanted names lets screenshots through again.
  const bool streaming = !live_.empty();
  live_.clear();
  unwantedPictures_.clear();
  loader_.SetStreamPads({});
  if (streaming) YunPlayManager::Instance()->StopPreview();
}

void PadTileView::ShowPadAgain(const PadInfo& pad) {
  // A pad without a tile needs no picture, so nothing is loaded for it.
  if (!TileOfPad(pad.padId) || host_.SyncMode()) return;
  if (std::find(live_.begin(), live_.end(), pad.padCode) != live_.end())
    loader_.AddStreamPad(pad.padCode);
  else
    loader_.ShowPad(pad.padId, pad.padCode);
}

// ---- messages and notifications ----

bool PadTileView::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kMsgPreviewPicture: {
      // Both parts are taken out of the message before the checks, so they are consumed even when
      // the area is closing or one of them is empty.
      const std::string bytes = TakeMessageBytes(wParam);
      const std::string code = TakeMessageText(static_cast<WPARAM>(lParam));
      if (!host_.Closing() && !bytes.empty() && !code.empty())
        PlaySetBkImgFromMem(bytes, devlist::PreviewImageName(code));
      return true;
    }
    case kMsgPreviewFailed: {
      const std::string code = TakeMessageText(static_cast<WPARAM>(lParam));
      if (host_.Closing() || host_.SyncMode() || code.empty()) return true;
      // The message names the pad by code but tiles are found by id, so the store translates; a
      // pad it does not hold is passed over.
      PadInfo pad;
      if (PadDataManager::Instance()->GetPadByCode(pad, code) != 0) return true;
      if (ViewItemManager* tile = TileOfPad(pad.padId))
        tile->SetPreviewState(devlist::kPreviewFailed, static_cast<int>(wParam));
      return true;
    }
    default: return false;
  }
}

bool PadTileView::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name == L"opt_switch_image") {
    SetLivePreviews(static_cast<COptionUI*>(msg.pSender)->IsSelected());
    return true;
  }
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name == L"opt_sel") {
    // The check box does not know its pad, so the parents are walked up to the tile that contains
    // it. An option of this name outside a tile is left unhandled.
    for (CControlUI* c = msg.pSender; c; c = c->GetParent()) {
      auto* tile = dynamic_cast<ViewItemManager*>(c);
      if (!tile) continue;
      const bool checked = static_cast<COptionUI*>(msg.pSender)->IsSelected();
      // The box has already changed when this arrives. If 500 other pads are checked, it is set
      // back and the tip shown; in either case the host then refreshes its selection display.
      if (!host_.CheckPad(tile->PadId(), tile->GroupId(), checked)) {
        tile->SetSelected(false);
        host_.Tip(devlist::CheckLimitText(), 2);
      } else {
        tile->SetSelected(checked);
      }
      host_.RefreshSelection();
      return true;
    }
    return false;
  }
  if (msg.sType == DUI_MSGTYPE_CLICK && name == L"pad_Btn") {
    for (CControlUI* c = msg.pSender; c; c = c->GetParent())
      if (auto* tile = dynamic_cast<ViewItemManager*>(c)) {
        host_.PlayPad(tile->PadId());
        return true;
      }
  }
  return false;
}
