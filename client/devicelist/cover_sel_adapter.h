// Rubber-band selection over the device area: pressing on empty space in the
// group tree, the tile view or the list and dragging draws a translucent band
// (the cover window); the area scrolls by itself while the pointer is beyond
// its top or bottom, and the release checks every pad the band covers, up to
// the limit of 500 checked pads. A base of the main window, which feeds it its
// raw messages while the device tab is shown.
#pragma once

#include <cstdint>
#include <memory>

#include "win/types.h"
#include "win/window.h"

class PadCenterUI;
class CTreeListUI;
namespace DuiLib {
class CControlUI;
class CContainerUI;
class CTabLayoutUI;
class CTileLayoutUI;
class CListUI;
}  // namespace DuiLib

class PopCoverUI;

class MainUICoverSelAdapter {
 public:
  enum class Kind { Group = 0, Tile = 1, List = 2, None = 3 };
  static constexpr UINT_PTR kTimerAutoScroll = 21159;
  static constexpr UINT kAutoScrollMs = 50;
  static constexpr int kScrollStep = 20;

  MainUICoverSelAdapter();
  virtual ~MainUICoverSelAdapter();

  void AttachPadCenter(PadCenterUI* area);
  void DetachPadCenter(const PadCenterUI* area);
  // The main window's raw message; hwnd is the main window.
  void OnWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // True once after a release that checked pads: the click it produces is not a click.
  bool ConsumeBandApplied();

  Kind DragKind() const { return kind_; }
  bool HasBand() const { return start_.x != -1 || start_.y != -1; }
  PopCoverUI* Cover() const { return cover_.get(); }

 private:
  void Start(HWND hwnd, POINT p);
  void Drag(HWND hwnd, POINT q);
  void Release(HWND hwnd, POINT r);
  void Reset();
  void StartAutoScroll(HWND hwnd, bool down);
  void AutoScrollStep(HWND hwnd);
  DuiLib::CContainerUI* ScrollArea() const;
  RECT AreaRect() const;
  // The content origin (top minus scroll position, plus the list's header) of the dragged area.
  int ContentOrigin() const;
  int Apply(const RECT& band);
  int ApplyGroup(const RECT& band);
  int ApplyList(const RECT& band);
  int ApplyTiles(const RECT& band);
  bool LimitReached(HWND hwnd) const;
  void MoveCover(HWND hwnd, const RECT& client);

  PadCenterUI* area_ = nullptr;
  DuiLib::CTabLayoutUI* tab_ = nullptr;
  DuiLib::CContainerUI* groups_ = nullptr;
  DuiLib::CTileLayoutUI* tiles_ = nullptr;
  DuiLib::CListUI* list_ = nullptr;
  std::unique_ptr<PopCoverUI> cover_;
  POINT start_{-1, -1};         // client coordinates
  POINT startContent_{-1, -1};  // content coordinates of the dragged area
  Kind kind_ = Kind::None;
  CTreeListUI* group_ = nullptr;
  int headerBottom_ = 0;
  int treeBottom_ = 0;
  bool scrollDown_ = true;
  bool scrolling_ = false;
  RECT band_{0, 0, 0, 0};  // the band as last drawn, client coordinates
  bool bandApplied_ = false;
};
