// The device area of the main window's device tab: the group tree, the pads
// of the shown groups as list rows or tiles with their pagers, the selection
// bar and the play button of each row. Built on the panel base from
// "DeviceUI/PadCenterUI.xml"; its requests come back to the main window,
// which hands every reply and message to it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Module/WndBase/ContainerBase.h"
#include "SyncPlay/play_connect_listener.h"
#include "devicelist/device_area_host.h"
#include "devicelist/device_area_hooks.h"
#include "devicelist/device_state_filter.h"
#include "devicelist/group_bar.h"
#include "devicelist/list_paging.h"
#include "devicelist/pad_center_req_adapter.h"
#include "devicelist/pad_list_view.h"
#include "devicelist/pad_operations.h"
#include "devicelist/pad_refresh_thread.h"
#include "devicelist/pad_state_polling.h"
#include "devicelist/pad_tile_view.h"
#include "devicelist/play_checks.h"
// search, view bar, move-to-group
#include "devicelist/PadCenterMenu.h"
#include "devicelist/PopGroupListUI.h"
#include "devicelist/PopTemplateMenuUI.h"
#include "devicelist/SearchManager.h"
#include "devicelist/screen_shot_adapter.h"

class CListContainerElementExUI;
class ViewItemManager;

// Owns the area's parts and wires them: the list view, the tile view, the group bar, the pad operations and
// the state polling; the load of the groups and pages, the shown list, the selection, search and group control
// are its own.
class PadCenterUI : public UControlBase,
                    public DeviceAreaHost,
                    public PadOperationsHost,
                    public StateFilterArea,
                    public PadCenterReqAdpater,
                    public ScreenShotAdapter,
                    public SearchBoardOwner,      // search
                    public PadCenterMenuNofiy,    // view bar
                    public PopTemplateMenuEvent,  // template menu
                    public PlayConnectListener {  // group control
 public:
  // Pages of "tab_dev".
  enum Page { kPageTiles = 0, kPageList = 1, kPageEmpty = 2, kPageNoResult = 3 };
  static constexpr int kRowHeight = PadListView::kRowHeight;
  static constexpr int kPagerHeight = PadListView::kPagerHeight;

  PadCenterUI(DuiLib::CPaintManagerUI* pm, void* owner);
  ~PadCenterUI() override;

  void InitControl() override;
  void OnNotify(DuiLib::TNotifyUI& msg) override;
  void HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  // The progress dialog of a running operation on pads, while it is open (it forgets itself with 21055).
  void SetProgressView(devlist::DeviceProgressView* view) { progress_ = view; }

  // The parts.
  PadListView& ListView() { return listView_; }
  PadTileView& TileView() { return tileView_; }
  GroupBar& Groups() { return groupBar_; }
  PadOperations& Operations() { return operations_; }

  // Redraw of the current view after 20 ms; with the flag the display list is kept as sorted.
  void ScheduleRedraw(bool keepDisplay);
  // Runs a scheduled redraw now.
  void Redraw(bool keepDisplay) override;
  // 0 name descending, 1 name ascending, 2 expiry ascending, 3 expiry descending,
  // 5 system ascending, 6 system descending; 4 keeps the store order.
  void Sort(int sortType);
  int SortType() const { return sortType_; }
  void ReloadGroups() override;
  // -1 shows every group's pads.
  void ShowGroup(int64_t groupId) override;
  int64_t CurrentGroup() const { return currentGroup_; }

  // Checks every pad of the shown list (up to 500), or clears all; the tip tells of the limit.
  void CheckAll(bool checked);
  void InvertSelection();
  // Checks one pad; false when the limit refuses it.
  bool CheckPad(int64_t padId, int64_t groupId, bool checked) override;
  int CheckedCount() const;

  void PlayPad(int64_t padId) override { operations_.PlayPad(padId); }
  int64_t MenuPad() const { return operations_.MenuPad(); }
  // Group control ("opt_sync"), here and in play management. On, the first pad played with pads checked
  // opens as the master of a group of the checked pads; off, the group ends and play management leaves the
  // mode once it has (kMsgSyncEnded).
  void SetSyncMode(bool on);
  bool SyncMode() const override { return syncMode_; }
  // The master pad of the running group, -1 without one.
  int64_t SyncMainPad() const { return syncMainPad_; }

  // PlayConnectListener: play management reads these on its own threads too.
  // High quality while fewer than two pads are checked.
  bool QualityFlag() override;
  std::vector<std::string> VisiblePads() override;
  // A group pad's connection came or went: its mark on the tile and row (on the UI thread).
  void OnConnectState(const std::string& padCode, int state, int code) override;
  void OnSyncStopped() override;
  std::string MainPadCode() override;

  int CurrentPage() const;
  int OutstandingLists() const { return outstanding_; }
  const std::vector<std::shared_ptr<PadInfo>>& DisplayList() const { return display_; }
  CTreeListUI* GroupNode(int64_t groupId) const { return groupBar_.Node(groupId); }
  CListContainerElementExUI* RowOfPad(int64_t padId) const { return listView_.RowOfPad(padId); }
  PadRefreshThread& Poller() { return PadRefreshThread::Instance(); }

  // ---- search, view bar, move-to-group (pad_center_search.cpp) ----
  SearchManager* SearchBoard() const { return searchBoard_; }
  PadCenterMenu* ViewMenu() const { return viewMenu_; }
  PopGroupListUI* GroupListPopup() const { return groupPopup_.get(); }
  // 0 none, 2 single search, 3 batch search.
  int SearchMode() const { return searchMode_; }
  const PadSearchRecord& SearchRecord() const { return search_; }
  // Opens the group list beside a control for the checked pads (or the menu's pad when none is checked).
  void OpenMoveToGroup(DuiLib::CControlUI* anchorControl) override;
  void OnSearchModeBegin() override;
  void OnSearchModeEnd() override;
  void OnSingleSearch(const std::string& name, const std::string& state, const std::string& system,
                      const std::string& grade) override;
  void OnBatchSearch(const std::vector<std::string>& names) override;
  void OnTaskNotice(int, int) override {}
  void OnViewModeChanged(int mode) override;
  void OnViewDirectionChanged() override;
  void OnViewSizeChanged() override;
  // The view bar's size and direction to the tiles.
  void ApplyViewSize();

  // 0 tiles, 1 list.
  void SetViewMode(int mode);
  int ViewMode() const { return viewMode_; }
  // Size index 1..6 (100 % .. 30 %); portrait or landscape tiles.
  void SetTileSize(int sizeIndex, bool portrait);
  int TileSizeIndex() const { return tileView_.TileSizeIndex(); }
  int TileCount() const { return tileView_.TileCount(); }
  ViewItemManager* TileAt(int index) const { return tileView_.TileAt(index); }
  ViewItemManager* TileOfPad(int64_t padId) const { return tileView_.TileOfPad(padId); }
  // Checks a tile or a list row by index through the selection (limit 500); false when refused.
  bool CheckTile(int index, bool checked, bool invert) { return tileView_.CheckTile(index, checked, invert); }
  bool CheckRow(int index, bool checked, bool invert) { return listView_.CheckRow(index, checked, invert); }
  // The select-all box and the selected count after the selection changed.
  void RefreshSelection() override { RefreshCheckState(); }
  // Live previews of the tiles in view ("opt_switch_image"): pads without connection information are
  // asked for it first; play management streams them and the loader hands their frames here.
  void SetLivePreviews(bool on) { tileView_.SetLivePreviews(on); }
  bool LivePreviews() const { return tileView_.LivePreviews(); }
  // The pads streamed now (the tiles in view while live previews are on).
  const std::vector<std::string>& LivePads() const { return tileView_.LivePads(); }
  // The per-device menu's template list beside a point (screen); a fresh list is asked for meanwhile.
  void OpenTemplateMenu(POINT screen) override;
  PopTemplateMenuUI* TemplateMenu() const { return templateMenu_.get(); }
  // The template chosen for the menu's pad (-1: none yet).
  int ChosenTemplate() const { return chosenTemplate_; }
  // PopTemplateMenuEvent
  void OnTemplateChosen(UINT_PTR tag, const std::string& data) override;
  void OnTemplateMenuEntered() override {}
  void OnTemplateMenuLeft() override {}
  // True once after a rubber band checked pads: the click its release makes is no click (the main window's).
  void SetBandApplied(std::function<bool()> consume) { consumeBand_ = std::move(consume); }

  // DeviceAreaHost
  DuiLib::CPaintManagerUI* PaintManager() const override { return pm_; }
  DuiLib::CControlUI* AreaRoot() override { return this; }
  HWND Window() const override;
  bool Closing() const override { return closing_; }
  bool TilesShown() const override { return viewMode_ == PadCenterMenu::kTilesMode; }
  std::vector<std::shared_ptr<PadInfo>>& Shown() override { return display_; }
  void Tip(const std::wstring& text, int seconds) override;
  void Box(const std::wstring& text) override;
  void ShowLoading(bool show) override;
  // The sync or macro mark of a pad (types of devlist::PadMark): shown only while something plays, unless forced
  // or a macro's; a sync mark outside group control is cleared. Kept for the redraws until group control ends.
  void SetPadMark(const std::string& padCode, int type, bool macro, bool force);
  int PadMarkOf(const std::string& padCode) const;

  // The state row, its panel and the group-order menu; the state filter they set.
  DeviceStateFilter& StateRow() { return stateFilter_; }
  // The group order chosen in the group-order menu (4: none).
  int GroupSortType() const { return groupSortType_; }
  // Page or scroll mode from the user's settings again (after the settings window), and the pages redrawn.
  void ReapplyViewSettings();
  bool ListPaging() const { return listView_.Paging(); }

  // StateFilterArea
  bool ListBusy() const override { return outstanding_ > 0; }
  void ResetForFilter() override;
  void ReloadFiltered() override { ReloadGroups(); }
  void ApplyGroupSort(int sortType) override;
  void ShowGroupWarning(int64_t groupId) override;

  // PadOperationsHost
  bool SyncStarted() const override { return syncStarted_; }
  void OnSyncPadPlayed(const PadInfo& pad) override;
  void ApplySyncMarks() override;

 protected:
  void OnPreviewFrame(const std::string& padCode, const std::uint8_t* pixels, size_t size, int width,
                      int height) override;

 private:
  void DropQueuedMessages();
  void Shutdown();
  void FillTemplateMenu();
  // The pointer resting at a point of the page: over the play button of a pad under maintenance or
  // forbidden its notice shows, over anything else it hides.
  void OnPadHover(POINT client);
  // The service's checks of the menu's pad for making a template of it or copying one onto it.
  void OnTemplateCheckReply(OPERATION_DATA* r);
  // Group control (pad_center_sync.cpp)
  void OnSyncEnded();
  // The kept marks on the rows and tiles shown.
  void ApplyPadMarks();
  // The pads in view, kept for play management; a running group is told when they change.
  void RefreshInView();
  std::vector<std::string> CodesInView();
  void OnGroupList(OPERATION_DATA* r);
  void OnPadList(OPERATION_DATA* r);
  void OnPadRenamed(OPERATION_DATA* r);
  // Replies of pad tasks that other windows send with the area as receiver (renewal, templates, restarts).
  void OnPadTaskReply(OPERATION_DATA* r);
  // The play marks of the pads shown, after a reply that may have changed what plays.
  void RefreshPlayMarks();
  // Every 5 s while the area lives: the running group's marks and the pads in view again.
  void ScheduleSyncStatus();
  void RequestGroupPage(int64_t groupId, int rows);
  // The search record the lists are asked with: the search's, with the state filter when the search has none.
  PadSearchRecord AskedSearch() const;
  // The last list of a load came: the first load's group order and the restored checks apply.
  void OnLoadComplete();
  // Every group's pads in the store in the group order (0..3).
  void SortStoreGroups();
  // The checked pads and open groups kept for the next start, and taken back from the last close.
  void SaveSelection();
  void RestoreSelection();
  void RebuildDisplay();
  // The shown order for the play windows' previous and next pad.
  void PublishShownOrder();
  void ChoosePage();
  void RefreshCheckState();
  void OnRowCheck(DuiLib::COptionUI* box);
  // The bar's buttons that hand the checked pads to other windows; true when the click was one of them.
  bool OnHandOverClick(DuiLib::TNotifyUI& msg);
  // A row or the tree asks to check or uncheck a pad (11036).
  void OnCheckRequest(const std::string& padIdText, LPARAM flags);
  // search, view bar, move-to-group
  void InitSearchAndViewBar();
  void StopSearchAndViewBar();
  void OnMoveToGroupReply(OPERATION_DATA* r);
  void ChooseSearchPage();

  ViewPageHander pager_;
  PadListView listView_;
  PadTileView tileView_;
  GroupBar groupBar_;
  PadOperations operations_;
  PadStatePolling polling_;
  DeviceStateFilter stateFilter_;

  DuiLib::CTabLayoutUI* tab_ = nullptr;
  DuiLib::COptionUI* selectAll_ = nullptr;
  std::vector<std::shared_ptr<PadInfo>> display_;
  int64_t currentGroup_ = -1;
  int sortType_ = 4;
  int groupSortType_ = 4;
  // Checks read back from the last close, applied once their pads are loaded (group id -> pad ids).
  std::map<int64_t, std::set<int64_t>> restoredChecks_;
  int outstanding_ = 0;
  bool firstLoad_ = false;
  bool loadedOnce_ = false;     // a load has been shown: later loads are reloads
  bool reloadPending_ = false;  // the next redraw hands the loader a reload
  // Why the last group list failed (empty once one came): the empty page says this, not that the user has no
  // pads, which nobody knows then.
  std::wstring groupsFailure_;
  std::wstring emptyText_;  // the empty page's own text
  bool closing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // group control
  bool syncMode_ = false;
  bool syncStarted_ = false;
  int64_t syncMainPad_ = -1;
  bool syncClosedFromView_ = false;  // the switch ended the group: its end turns play management's mode off
  std::mutex syncLock_;              // guards the two below
  std::string syncMainCode_;
  std::vector<std::string> inView_;
  struct Mark {
    int type = 0;
    bool macro = false;
  };
  std::map<std::string, Mark> marks_;  // pad code -> its sync or macro mark
  // search, view bar, move-to-group, templates
  PadSearchRecord search_;
  SearchManager* searchBoard_ = nullptr;  // owned by "vlay_left"
  PadCenterMenu* viewMenu_ = nullptr;     // owned by "hlay_handle"
  std::unique_ptr<PopGroupListUI> groupPopup_;
  int searchMode_ = 0;
  int viewMode_ = PadCenterMenu::kTilesMode;
  std::unique_ptr<PopTemplateMenuUI> templateMenu_;
  POINT templateAt_{};
  int chosenTemplate_ = -1;
  std::function<bool()> consumeBand_;
  devlist::DeviceProgressView* progress_ = nullptr;  // not owned
};

// Registers the device area's controls with the control factory.
void RegisterDeviceListControls();
