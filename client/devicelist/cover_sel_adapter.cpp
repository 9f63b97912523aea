/*
 * Lets the user check pads by dragging a band over the group tree, the tiles or the list.
 * OnWindowMessage feeds the main window's messages in: Start decides which area a press belongs
 * to, Drag and AutoScrollStep move the cover window, and Release turns the band into checks
 * through Apply. The drawn band uses client coordinates, while the checks use content coordinates
 * that do not change with scrolling, so pads scrolled out of sight are still reached. kind_ and
 * group_ hold from the press until Reset and steer every step between.
 */
#include "devicelist/cover_sel_adapter.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "MsgBox/MsgTip.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "Util/report.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/group_tree.h"
#include "devicelist/pad_selection.h"
#include "devicelist/pop_cover_ui.h"
#include "devicelist/tree_row.h"
#include "duilib/UIlib.h"
#include "win/input.h"

using namespace DuiLib;

namespace {

// Right and bottom edges are outside, so two areas sharing an edge never both claim a point.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// One extent overlaps another: an edge of the band lies strictly inside it, or the band encloses it.
bool Overlaps(int bandFrom, int bandTo, int from, int to) {
  // Merely touching is no overlap. Against an extent of 10 to 20, a band of 15 to 30 or 12 to 18
  // overlaps and one of 0 to 10 does not; the last test catches a band of 10 to 20 or wider, whose
  // edges are not strictly inside.
  return (bandFrom > from && bandFrom < to) || (bandTo > from && bandTo < to) || (bandFrom <= from && bandTo >= to);
}

}  // namespace

MainUICoverSelAdapter::MainUICoverSelAdapter() = default;

MainUICoverSelAdapter::~MainUICoverSelAdapter() {
  // The window goes while its object still exists; cover_ frees the object afterwards.
  if (cover_ && cover_->GetHWND() && ::IsWindow(cover_->GetHWND())) ::DestroyWindow(cover_->GetHWND());
}

void MainUICoverSelAdapter::AttachPadCenter(PadCenterUI* area) {
  area_ = area;
  CPaintManagerUI* pm = area ? area->GetManager() : nullptr;
  if (!pm) return;
  // The callback captures this adapter, so it may be called only while the adapter lives.
  area->SetBandApplied([this] { return ConsumeBandApplied(); });
  tab_ = dynamic_cast<CTabLayoutUI*>(pm->FindSubControlByName(area, L"tab_dev"));
  groups_ = dynamic_cast<CContainerUI*>(pm->FindSubControlByName(area, L"vlay_group"));
  tiles_ = dynamic_cast<CTileLayoutUI*>(pm->FindSubControlByName(area, L"tlay_dev_view"));
  list_ = dynamic_cast<CListUI*>(pm->FindSubControlByName(area, L"vlay_dev_list"));
}

void MainUICoverSelAdapter::DetachPadCenter(const PadCenterUI* area) {
  // A late call from an area that has since been replaced must not clear the pointers of the new
  // one.
  if (area != area_) return;
  area_ = nullptr;
  tab_ = nullptr;
  groups_ = nullptr;
  tiles_ = nullptr;
  list_ = nullptr;
  // group_ points into the tree of the area that is going, so a drag under way ends here.
  Reset();
}

// True once for each applied band: reading clears the flag, so the click after that counts again.
bool MainUICoverSelAdapter::ConsumeBandApplied() { return std::exchange(bandApplied_, false); }

void MainUICoverSelAdapter::OnWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_TIMER:
    case WM_ENABLE: break;
    default: return;  // every other message of the main window passes by at once
  }
  if (PlayWndMgr::Instance()->InSyncMode()) return;
  // Meaningful for the client-area mouse messages only; the timer and enable cases do not use it.
  const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_LBUTTONDOWN:
      // Only the release that ended a band is no click; a new press is one again.
      bandApplied_ = false;
      Start(hwnd, p);
      return;
    case WM_NCLBUTTONDOWN: {
      // Non-client messages carry screen coordinates, unlike the client-area ones.
      POINT client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::ScreenToClient(hwnd, &client);
      Start(hwnd, client);
      return;
    }
    case WM_MOUSEMOVE: Drag(hwnd, p); return;
    case WM_LBUTTONUP: Release(hwnd, p); return;
    case WM_TIMER:
      if (wParam == kTimerAutoScroll) AutoScrollStep(hwnd);
      return;
    case WM_ENABLE:
      // A window disabled during a drag, as by a modal dialog, may never get the button's release,
      // so the band is finished at the cursor.
      if (wParam == 0) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(hwnd, &cursor);
        Release(hwnd, cursor);
      }
      return;
    default: return;
  }
}

// bandApplied_ is left alone on purpose of order: Release calls this after Apply has set the flag,
// and the click that follows still has to find it.
void MainUICoverSelAdapter::Reset() {
  start_ = {-1, -1};
  startContent_ = {-1, -1};
  kind_ = Kind::None;
  group_ = nullptr;
  headerBottom_ = 0;
  treeBottom_ = 0;
  scrolling_ = false;
}

CContainerUI* MainUICoverSelAdapter::ScrollArea() const {
  if (kind_ == Kind::Group) return groups_;
  if (kind_ == Kind::Tile) return tiles_;
  if (kind_ == Kind::List) return list_;
  return nullptr;
}

RECT MainUICoverSelAdapter::AreaRect() const {
  CContainerUI* area = ScrollArea();
  if (!area) return RECT{0, 0, 0, 0};
  RECT r = area->GetPos();
  // Rows begin below the header, so the band's top limit and the upward scroll edge do too.
  if (kind_ == Kind::List && list_ && list_->GetHeader()) r.top = list_->GetHeader()->GetPos().bottom;
  return r;
}

// The client y at which the content begins at the present scroll; client y minus this is content
// y. With the area's top at 100 and 40 scrolled, the origin is 60 and a point at 200 lies at
// content y 140.
int MainUICoverSelAdapter::ContentOrigin() const {
  CContainerUI* area = ScrollArea();
  if (!area) return 0;
  int origin = static_cast<int>(area->GetPos().top - area->GetScrollPos().cy);
  if (kind_ == Kind::List && list_ && list_->GetHeader())
    origin += static_cast<int>(list_->GetHeader()->GetPos().bottom - list_->GetHeader()->GetPos().top);
  return origin;
}

// ---- press ----

void MainUICoverSelAdapter::Start(HWND, POINT p) {
  if (!area_) return;
  Reset();
  RECT tree = groups_ ? groups_->GetPos() : RECT{0, 0, 0, 0};
  tree.right -= 20;
  if (groups_ && groups_->IsVisible() && Inside(tree, p)) {
    for (int i = 0; i < groups_->GetCount(); ++i) {
      auto* node = dynamic_cast<CTreeListUI*>(groups_->GetItemAt(i));
      // Skips groups that end above the pointer; the first visible one left is the only candidate,
      // and the loop ends with it whether it qualifies or not.
      if (!node || !node->IsVisible() || node->GetPos().bottom <= p.y) continue;
      const int headerBottom = node->Header() ? static_cast<int>(node->Header()->GetPos().bottom) : 0;
      // Item 0 is the header, so a count above 1 means there are rows. A press on the header
      // starts no band.
      if (node->IsExpanded() && node->GetCount() > 1 && p.y >= headerBottom) {
        kind_ = Kind::Group;
        group_ = node;
        headerBottom_ = headerBottom;
        treeBottom_ = static_cast<int>(groups_->GetPos().bottom);
      }
      break;
    }
    if (kind_ == Kind::None) return;
  } else if (tab_ && tab_->GetCurSel() == PadCenterUI::kPageTiles && tiles_) {
    RECT r = tiles_->GetPos();
    r.top -= 16;
    r.right -= 20;
    if (!Inside(r, p) || tiles_->GetCount() < 1) return;
    kind_ = Kind::Tile;
  } else if (tab_ && tab_->GetCurSel() == PadCenterUI::kPageList && list_) {
    // AreaRect depends on kind_, so the kind is set before the test and taken back if the press
    // misses.
    kind_ = Kind::List;
    RECT r = AreaRect();
    r.right -= 10;
    if (!Inside(r, p) || list_->GetCount() < 1) {
      Reset();
      return;
    }
  } else {
    return;
  }
  // An earlier auto-scroll may have left the cover open on one side.
  if (cover_) cover_->SetBorders(RECT{2, 2, 2, 2});
  start_ = p;
  // The same point in content coordinates; scrolling moves start_ but never this one.
  startContent_ = {p.x, p.y - ContentOrigin()};
}

// ---- drag ----

void MainUICoverSelAdapter::MoveCover(HWND hwnd, const RECT& client) {
  band_ = client;
  POINT origin{0, 0};
  ::ClientToScreen(hwnd, &origin);
  ::SetWindowPos(cover_->GetHWND(), nullptr, origin.x + client.left, origin.y + client.top, client.right - client.left,
                 client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void MainUICoverSelAdapter::Drag(HWND hwnd, POINT q) {
  // Asks for the button's real state, so a move after a lost release does not go on drawing.
  if (!(::GetAsyncKeyState(VK_LBUTTON) & 0x8000) || !HasBand() || !area_ || kind_ == Kind::None) return;
  // Made at the first drag, so plain clicks never create the window.
  if (!cover_) cover_ = std::make_unique<PopCoverUI>(hwnd);
  RECT main{};
  ::GetClientRect(hwnd, &main);
  const RECT area = AreaRect();
  // Sorts the corners, as the pointer may be on any side of the start; the limits below apply to
  // the sides it moved towards.
  RECT band{std::min(start_.x, q.x), std::min(start_.y, q.y), std::max(start_.x, q.x), std::max(start_.y, q.y)};
  if (q.x > start_.x) {
    const LONG limit = kind_ == Kind::Group && groups_ ? groups_->GetPos().right : main.right;
    band.right = std::min(band.right, limit);
  } else {
    band.left = std::max(band.left, area.left);
  }
  if (q.y < start_.y) {
    if (kind_ != Kind::Group)
      band.top = std::max(band.top, area.top);
    else if (headerBottom_ != 0)
      band.top = std::max<LONG>(band.top, headerBottom_);
  } else {
    LONG bottom = main.bottom;
    if (kind_ == Kind::Group && group_ && group_->RowCount() > 0) {
      CControlUI* last = group_->GetItemAt(group_->GetCount() - 1);
      // The band ends with the group's last row or the visible tree, whichever is higher, so it
      // does not run over the next group.
      bottom = std::min<LONG>(last ? last->GetPos().bottom : treeBottom_, treeBottom_);
    }
    band.bottom = std::min(band.bottom, bottom - 5);
  }
  // A limit can pass the start: in a window 600 high, a press at 598 meets the limit 595. The band
  // then gets zero height instead of a negative one.
  if (band.bottom < band.top) band.bottom = band.top;
  if (band.right < band.left) band.right = band.left;
  MoveCover(hwnd, band);
  // Scrolling down starts 40 pixels before the bottom edge, scrolling up only at the top edge
  // itself.
  if (q.y + 40 >= area.bottom)
    StartAutoScroll(hwnd, true);
  else if (q.y <= area.top)
    StartAutoScroll(hwnd, false);
}

// ---- auto-scroll ----

bool MainUICoverSelAdapter::LimitReached(HWND) const {
  CContainerUI* area = ScrollArea();
  if (!area) return true;
  const SIZE pos = area->GetScrollPos(), range = area->GetScrollRange();
  return scrollDown_ ? pos.cy >= range.cy : pos.cy <= 0;
}

void MainUICoverSelAdapter::StartAutoScroll(HWND hwnd, bool down) {
  CContainerUI* area = ScrollArea();
  // Set first, because LimitReached judges by this direction.
  scrollDown_ = down;
  if (!area || LimitReached(hwnd)) {
    ::KillTimer(hwnd, kTimerAutoScroll);
    scrolling_ = false;
    return;
  }
  // The tag carries the direction to the timer, where AutoScrollStep reads it back.
  area->SetTag(down ? 1 : 0);
  // Setting a timer with the same window and id replaces the old one, so repeated moves at the
  // edge do not pile up timers.
  scrolling_ = true;
  ::SetTimer(hwnd, kTimerAutoScroll, kAutoScrollMs, nullptr);
}

void MainUICoverSelAdapter::AutoScrollStep(HWND hwnd) {
  CContainerUI* area = ScrollArea();
  if (!area || !HasBand() || !cover_) {
    ::KillTimer(hwnd, kTimerAutoScroll);
    return;
  }
  scrollDown_ = area->GetTag() == 1;
  const RECT edges = AreaRect();
  if (kind_ == Kind::Group && group_ && group_->RowCount() > 0) {
    CControlUI* first = group_->GetItemAt(1);
    CControlUI* last = group_->GetItemAt(group_->GetCount() - 1);
    // The tree may scroll further than the group reaches, so scrolling stops once the group's last
    // row, or its first when going up, is in view.
    if ((scrollDown_ && last && last->GetPos().bottom <= edges.bottom) ||
        (!scrollDown_ && first && first->GetPos().top >= edges.top)) {
      ::KillTimer(hwnd, kTimerAutoScroll);
      return;
    }
  }
  if (LimitReached(hwnd)) {
    ::KillTimer(hwnd, kTimerAutoScroll);
    return;
  }
  RECT band = band_;
  if (scrollDown_) {
    // The starting edge travels with the content, and start_ with it, so the next Drag continues
    // from the moved point. Once that edge would leave the area it stays at the border, and the
    // cover drops its line there to show that the band goes on.
    if (band.top - kScrollStep > edges.top) {
      band.top -= kScrollStep;
      start_.y -= kScrollStep;
    } else {
      band.top = edges.top;
      cover_->SetBorders(RECT{2, 0, 2, 2});
    }
  } else {
    if (band.bottom + kScrollStep < edges.bottom - 10) {
      band.bottom += kScrollStep;
      start_.y += kScrollStep;
    } else {
      band.bottom = edges.bottom;
      cover_->SetBorders(RECT{2, 2, 2, 0});
    }
  }
  MoveCover(hwnd, band);
  SIZE pos = area->GetScrollPos();
  pos.cy += scrollDown_ ? kScrollStep : -kScrollStep;
  area->SetScrollPos(pos);
}

// ---- release ----

void MainUICoverSelAdapter::Release(HWND hwnd, POINT r) {
  ::KillTimer(hwnd, kTimerAutoScroll);
  scrolling_ = false;
  if (cover_ && ::IsWindowVisible(cover_->GetHWND())) ::ShowWindow(cover_->GetHWND(), SW_HIDE);
  if (!HasBand()) return;
  // A press and release on the same point is a plain click and checks nothing here.
  if (r.x == start_.x && r.y == start_.y) {
    start_ = {-1, -1};
    startContent_ = {-1, -1};
    bandApplied_ = false;
    return;
  }
  // Positions after the last scroll step, which the kit lays out lazily.
  if (area_ && area_->GetManager()) area_->GetManager()->UpdateLayout();
  const int origin = ContentOrigin();
  // Each end uses the origin of its own moment. A press at 200 with origin 60 gives 140; after 50
  // more pixels of scrolling, a release at 300 with origin 10 gives 290, so the band covers 140 to
  // 290.
  const RECT band{std::min(startContent_.x, r.x), std::min<LONG>(startContent_.y, r.y - origin),
                  std::max(startContent_.x, r.x), std::max<LONG>(startContent_.y, r.y - origin)};
  Apply(band);
  if (area_) area_->RefreshSelection();
  Reset();
}

int MainUICoverSelAdapter::Apply(const RECT& band) {
  int count = 0;
  const char* mode = "picture";
  switch (kind_) {
    case Kind::Group:
      count = ApplyGroup(band);
      mode = "group";
      if (area_) area_->Redraw(true);
      break;
    case Kind::List:
      count = ApplyList(band);
      mode = "list";
      break;
    case Kind::Tile: count = ApplyTiles(band); break;
    default: return 0;
  }
  if (count > 0) {
    // A band that checked nothing leaves the flag unset.
    bandApplied_ = true;
    util::Report::Instance()->ReportStatInfo("homemiddialog_dragselect_click",
                                             "{\"padnum\":" + std::to_string(count) + ",\"mode\":\"" + mode + "\"}");
  }
  return count;
}

namespace {

// Before each pad: at the limit the tip shows and the walk ends.
bool AtLimit(PadCenterUI* area) {
  if (!devlist::CheckedPads::Instance().Full()) return false;
  if (area && area->GetManager())
    ShowMsgTip(area->GetManager()->GetPaintWindow(), area->GetManager()->GetFont(4), devlist::CheckLimitText(), 2);
  return true;
}

}  // namespace

int MainUICoverSelAdapter::ApplyGroup(const RECT& band) {
  if (!group_) return 0;
  const int origin = ContentOrigin();
  int count = 0;
  for (int i = 0; i < group_->RowCount(); ++i) {
    CListItemExUI* row = group_->RowAt(i);
    if (!row) continue;
    const RECT pos = row->GetPos();
    // Rows run from top to bottom, so the first one starting below the band ends the walk.
    // Touching counts here: a band of 100 to 150 takes a row of 150 to 180. The horizontal extent
    // plays no part.
    if (pos.top - origin > band.bottom) break;
    if (pos.bottom - origin < band.top) continue;
    if (AtLimit(area_)) break;
    if (!area_->CheckPad(row->PadId(), row->GroupId(), true)) break;
    row->SetChecked(true);
    ++count;
  }
  return count;
}

int MainUICoverSelAdapter::ApplyList(const RECT& band) {
  if (!list_) return 0;
  const int origin = ContentOrigin();
  int count = 0;
  for (int i = 0; i < list_->GetCount(); ++i) {
    const RECT pos = list_->GetItemAt(i)->GetPos();
    if (pos.top - origin > band.bottom) break;
    if (pos.bottom - origin < band.top) continue;
    if (AtLimit(area_)) break;
    // A refusal ends the walk, and the rows checked before it stay checked and counted.
    if (!area_->CheckRow(i, true, false)) break;
    ++count;
  }
  return count;
}

int MainUICoverSelAdapter::ApplyTiles(const RECT& band) {
  // Needs more than 5 pixels both ways, so a slight slip of the mouse during a click checks no
  // tile.
  if (!tiles_ || band.bottom - band.top <= 5 || band.right - band.left <= 5) return 0;
  const int columns = std::max(1, tiles_->GetColumns());
  const int total = tiles_->GetCount();
  // Rounds up for a partly filled last row: 10 tiles in 4 columns make (10 + 3) / 4 = 3 rows, and
  // the index test below stops after tile 9.
  const int rows = (total + columns - 1) / columns;
  const int origin = ContentOrigin();
  int count = 0;
  for (int row = 0; row < rows; ++row) {
    CControlUI* first = tiles_->GetItemAt(row * columns);
    if (!first) break;
    const RECT rowPos = first->GetPos();
    // The first tile stands for its whole row in height, so rows off the band cost one test each.
    if (!Overlaps(band.top, band.bottom, rowPos.top - origin, rowPos.bottom - origin)) continue;
    for (int col = 0; col < columns; ++col) {
      const int index = row * columns + col;
      if (index >= total) break;
      const RECT pos = tiles_->GetItemAt(index)->GetPos();
      if (!Overlaps(band.left, band.right, pos.left, pos.right)) continue;
      if (AtLimit(area_)) return count;
      if (!area_->CheckTile(index, true, false)) return count;
      ++count;
    }
  }
  return count;
}
