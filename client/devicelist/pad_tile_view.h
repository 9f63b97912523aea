// The device area's tile view ("tlay_dev_view"): one preview tile per shown
// pad, its screenshot or live frames, and the live-preview switch.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "PadStore/pad_info.h"
#include "duilib/UIlib.h"

class DeviceAreaHost;
class ScreenShotAdapter;
class ViewItemManager;

class PadTileView {
 public:
  PadTileView(DeviceAreaHost& host, ScreenShotAdapter& loader) : host_(host), loader_(loader) {}
  void Attach(DuiLib::CControlUI* root);
  DuiLib::CTileLayoutUI* Tiles() const { return tiles_; }

  void Fill();
  // Size index 1..6 (100 % .. 30 %); portrait or landscape tiles. True when the tiles were emptied.
  bool SetTileSize(int sizeIndex, bool portrait);
  int TileSizeIndex() const { return tileSize_; }
  bool Portrait() const { return portrait_; }
  int TileCount() const;
  ViewItemManager* TileAt(int index) const;
  ViewItemManager* TileOfPad(int64_t padId) const;
  // Checks a tile by index through the selection (limit 500); false when refused.
  bool CheckTile(int index, bool checked, bool invert);
  void SetSyncMarks(int64_t mainPad, int64_t secondPad);

  // An encoded picture (PNG, JPEG) for the tiles showing the picture name.
  void PlaySetBkImgFromMem(const std::string& bytes, const std::wstring& name);
  // A live frame of straight ARGB pixels for a pad's tile.
  void SetFrame(const std::string& padCode, const std::uint32_t* argb, int width, int height);
  void SetLivePreviews(bool on);
  bool LivePreviews() const { return livePreviews_; }
  const std::vector<std::string>& LivePads() const { return live_; }
  // The codes of the tiles inside the visible part (none while the tiles are not shown).
  std::vector<std::string> VisibleCodes();
  // Streams the tiles in view while live previews are on; their screenshots are unwanted.
  void RefreshLivePreviews();
  // Streams again from scratch (connection information came for more pads).
  void RestartLivePreviews();
  void StopLivePreviews();
  // A pad shown again (its state changed): its screenshot, or its stream while it is streamed.
  void ShowPadAgain(const PadInfo& pad);

  // Preview picture and failure messages; true when the message was the view's.
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // The tiles' check boxes, play buttons and the live switch; true when handled.
  bool Notify(DuiLib::TNotifyUI& msg);

 private:
  void SetTilePicture(const std::wstring& name, int width, int height, const std::uint32_t* argb, bool alpha);

  DeviceAreaHost& host_;
  ScreenShotAdapter& loader_;
  DuiLib::CTileLayoutUI* tiles_ = nullptr;
  DuiLib::CDialogBuilder tileBuilder_;
  bool tileSkinLoaded_ = false;
  int tileSize_ = 4;
  bool portrait_ = true;
  bool livePreviews_ = false;
  std::vector<std::string> live_;
  std::set<std::wstring> unwantedPictures_;
};
