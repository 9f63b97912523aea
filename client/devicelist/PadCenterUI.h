// The device area of the main window's device tab: the group tree, the pads
// of the shown groups as list rows with their pager, the selection bar and
// the play button of each row. Built on the panel base from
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
#include "devicelist/group_tree.h"
#include "devicelist/list_paging.h"
#include "devicelist/pad_center_req_adapter.h"
#include "devicelist/pad_refresh_thread.h"
#include "devicelist/play_checks.h"
// search, view bar, move-to-group
#include "devicelist/PadCenterMenu.h"
#include "devicelist/PopGroupListUI.h"
#include "devicelist/PopTemplateMenuUI.h"
#include "devicelist/SearchManager.h"
#include "devicelist/screen_shot_adapter.h"

class CListContainerElementExUI;
class ViewItemManager;

class PadCenterUI : public UControlBase,
                    public PadCenterReqAdpater,
                    public ScreenShotAdapter,
                    public GroupTreeOwner,
                    public SearchBoardOwner,      // search
                    public PadCenterMenuNofiy,    // view bar
                    public PopTemplateMenuEvent,  // template menu
                    public PlayConnectListener {  // group control
 public:
  // Pages of "tab_dev".
  enum Page { kPageTiles = 0, kPageList = 1, kPageEmpty = 2, kPageNoResult = 3 };
  static constexpr int kRowHeight = 40;
  static constexpr int kPagerHeight = 34;

  PadCenterUI(DuiLib::CPaintManagerUI* pm, void* owner);
  ~PadCenterUI() override;

  void InitControl() override;
  void OnNotify(DuiLib::TNotifyUI& msg) override;
  void HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  // Redraw of the current view after 20 ms; with the flag the display list is kept as sorted.
  void ScheduleRedraw(bool keepDisplay);
  // Runs a scheduled redraw now.
  void Redraw(bool keepDisplay);
  // 0 name descending, 1 name ascending, 2 expiry ascending, 3 expiry descending,
  // 5 system ascending, 6 system descending; 4 keeps the store order.
  void Sort(int sortType);
  int SortType() const { return sortType_; }
  void ReloadGroups();
  // -1 shows every group's pads.
  void ShowGroup(int64_t groupId);
  int64_t CurrentGroup() const { return currentGroup_; }

  // Checks every pad of the shown list (up to 500), or clears all; the tip tells of the limit.
  void CheckAll(bool checked);
  void InvertSelection();
  // Checks one pad; false when the limit refuses it.
  bool CheckPad(int64_t padId, int64_t groupId, bool checked);
  int CheckedCount() const;

  // Plays a pad after its checks (expiry, sync mode and its memory limit).
  void PlayPad(int64_t padId);
  // A new group: its node opens with the name editor; the name sends the create request.
  void AddGroup();
  // Asks to exchange a pad for a fresh one (after the user confirms).
  void ReNewalDev(const std::string& padCode);
  // The per-device menu for a pad, at a point of the window.
  void OpenPadMenu(int64_t padId, POINT client);
  int64_t MenuPad() const { return menuPad_; }
  void OnMenuCommand(const std::wstring& command);
  // Group control ("opt_sync"), here and in play management. On, the first pad played with pads checked
  // opens as the master of a group of the checked pads; off, the group ends and play management leaves the
  // mode once it has (kMsgSyncEnded).
  void SetSyncMode(bool on);
  bool SyncMode() const { return syncMode_; }
  // The master pad of the running group, -1 without one.
  int64_t SyncMainPad() const { return syncMainPad_; }

  // PlayConnectListener: play management reads these on its own threads too.
  // High quality while fewer than two pads are checked.
  bool QualityFlag() override;
  std::vector<std::string> VisiblePads() override;
  void OnConnectState(const std::string&, int, int) override {}  // the group pads' own marks are not drawn
  void OnSyncStopped() override;
  std::string MainPadCode() override;

  int CurrentPage() const;
  int OutstandingLists() const { return outstanding_; }
  const std::vector<std::shared_ptr<PadInfo>>& DisplayList() const { return display_; }
  CTreeListUI* GroupNode(int64_t groupId) const;
  CListContainerElementExUI* RowOfPad(int64_t padId) const;
  PadRefreshThread& Poller() { return PadRefreshThread::Instance(); }

  // GroupTreeOwner
  void OnGroupClicked(CTreeListUI* node) override;
  bool OnGroupCheckAll(CTreeListUI* node, bool checked) override;
  void OnGroupRenamed(CTreeListUI* node, const std::string& name, const std::string& oldName) override;
  void OnGroupMoved(CTreeListUI* node, int index, int oldIndex) override;
  void OnGroupExpanded(CTreeListUI* node, bool expanded) override;

  // ---- search, view bar, move-to-group (pad_center_search.cpp) ----
  SearchManager* SearchBoard() const { return searchBoard_; }
  PadCenterMenu* ViewMenu() const { return viewMenu_; }
  PopGroupListUI* GroupListPopup() const { return groupPopup_.get(); }
  // 0 none, 2 single search, 3 batch search.
  int SearchMode() const { return searchMode_; }
  const PadSearchRecord& SearchRecord() const { return search_; }
  // Opens the group list beside a control for the checked pads (or the menu's pad when none is checked).
  void OpenMoveToGroup(DuiLib::CControlUI* anchorControl);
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

  // Preview tiles and pictures (pad_center_tiles.cpp)
  // 0 tiles, 1 list.
  void SetViewMode(int mode);
  int ViewMode() const { return viewMode_; }
  // Size index 1..6 (100 % .. 30 %); portrait or landscape tiles.
  void SetTileSize(int sizeIndex, bool portrait);
  int TileSizeIndex() const { return tileSize_; }
  int TileCount() const;
  ViewItemManager* TileAt(int index) const;
  ViewItemManager* TileOfPad(int64_t padId) const;
  // Checks a tile or a list row by index through the selection (limit 500); false when refused.
  bool CheckTile(int index, bool checked, bool invert);
  bool CheckRow(int index, bool checked, bool invert);
  // The select-all box and the selected count after the selection changed.
  void RefreshSelection() { RefreshCheckState(); }
  // An encoded picture (PNG, JPEG) for the tiles showing the picture name.
  void PlaySetBkImgFromMem(const std::string& bytes, const std::wstring& name);
  // Live previews of the tiles in view ("opt_switch_image"): pads without connection information are
  // asked for it first; play management streams them and the loader hands their frames here.
  void SetLivePreviews(bool on);
  bool LivePreviews() const { return livePreviews_; }
  // The pads streamed now (the tiles in view while live previews are on).
  const std::vector<std::string>& LivePads() const { return live_; }
  // The per-device menu's template list beside a point (screen); a fresh list is asked for meanwhile.
  void OpenTemplateMenu(POINT screen);
  PopTemplateMenuUI* TemplateMenu() const { return templateMenu_.get(); }
  // The template chosen for the menu's pad (-1: none yet).
  int ChosenTemplate() const { return chosenTemplate_; }
  // PopTemplateMenuEvent
  void OnTemplateChosen(UINT_PTR tag, const std::string& data) override;
  void OnTemplateMenuEntered() override {}
  void OnTemplateMenuLeft() override {}
  // True once after a rubber band checked pads: the click its release makes is no click (the main window's).
  void SetBandApplied(std::function<bool()> consume) { consumeBand_ = std::move(consume); }

 protected:
  void OnPreviewFrame(const std::string& padCode, const std::uint8_t* pixels, size_t size, int width,
                      int height) override;

 private:
  void FillTiles();
  void SetTilePicture(const std::wstring& name, int width, int height, const std::uint32_t* argb, bool alpha);
  bool HandleTileMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void DropQueuedMessages();
  bool OnTileNotify(DuiLib::TNotifyUI& msg);
  // The codes of the tiles inside the tile view's visible part.
  std::vector<std::string> VisibleTileCodes();
  // Streams the tiles in view while live previews are on (none otherwise); their screenshots are unwanted.
  void RefreshLivePreviews();
  void StopLivePreviews();
  // A pad shown again (its state changed): its screenshot, or its stream while it is streamed.
  void ShowPadAgain(const PadInfo& pad);
  void FillTemplateMenu();
  // Group control (pad_center_sync.cpp)
  // A pad handed to play management in sync mode: the first one whose window opened starts the group.
  void OnSyncPadPlayed(const PadInfo& pad);
  void PlayGroupOrPad(const PadInfo& pad);
  // A connection-information answer for a play waiting on it.
  void OnPlayNodesAnswered(int64_t batches);
  void OnSyncEnded();
  // The master and second pad's marks on the tiles and rows shown.
  void ApplySyncMarks();
  // The pads in view, kept for play management; a running group is told when they change.
  void RefreshInView();
  std::vector<std::string> CodesInView();
  int64_t syncMainPad_ = -1;
  bool syncClosedFromView_ = false;  // the switch ended the group: its end turns play management's mode off
  std::mutex syncLock_;              // guards the two below
  std::string syncMainCode_;
  std::vector<std::string> inView_;
  DuiLib::CTileLayoutUI* tiles_ = nullptr;
  DuiLib::CDialogBuilder tileBuilder_;
  bool tileSkinLoaded_ = false;
  int tileSize_ = 4;
  bool portrait_ = true;
  bool livePreviews_ = false;
  std::vector<std::string> live_;
  std::set<std::wstring> unwantedPictures_;
  bool loadedOnce_ = false;  // a load has been shown: later loads are reloads
  // Why the last group list failed (empty once one came): the empty page says this, not that the user has no
  // pads, which nobody knows then.
  std::wstring groupsFailure_;
  std::wstring emptyText_;      // the empty page's own text
  bool reloadPending_ = false;  // the next redraw hands the loader a reload
  std::unique_ptr<PopTemplateMenuUI> templateMenu_;
  POINT templateAt_{};
  int chosenTemplate_ = -1;
  std::function<bool()> consumeBand_;

 private:
  HWND Window() const;
  void ShowLoading(bool show);
  void Tip(const std::wstring& text, int seconds);
  void Box(const std::wstring& text);
  void OnGroupList(OPERATION_DATA* r);
  void OnPadList(OPERATION_DATA* r);
  void OnPadRenamed(OPERATION_DATA* r);
  void OnGroupRenameReply(OPERATION_DATA* r);
  void OnGroupReorderReply(OPERATION_DATA* r);
  void OnRebootReply(OPERATION_DATA* r);
  void OnGroupCreated(OPERATION_DATA* r);
  void OnExchangeReply(OPERATION_DATA* r);
  void RequestGroupPage(int64_t groupId, int rows);
  void RebuildDisplay();
  // The shown order for the play windows' previous and next pad.
  void PublishShownOrder();
  void FillListPage();
  void ChoosePage();
  void RefreshCheckState();
  void OnRowCheck(DuiLib::COptionUI* box);
  void FillTreeRows(CTreeListUI* node);
  // search, view bar, move-to-group
  void InitSearchAndViewBar();
  void StopSearchAndViewBar();
  void OnMoveToGroupReply(OPERATION_DATA* r);
  void ChooseSearchPage();
  CListContainerElementExUI* RowOf(DuiLib::CControlUI* control) const;

  DuiLib::CTabLayoutUI* tab_ = nullptr;
  DuiLib::CVerticalLayoutUI* groups_ = nullptr;
  DuiLib::CListUI* list_ = nullptr;
  DuiLib::COptionUI* selectAll_ = nullptr;
  DuiLib::CContainerUI* listPager_ = nullptr;
  ViewPageHander pager_;
  HWND pollTarget_ = nullptr;
  int64_t menuPad_ = -1;
  int32_t nextNewGroup_ = 0;  // ids of nodes whose group is not created yet: -2, -3, ...
  DuiLib::CDialogBuilder rowBuilder_;
  bool rowSkinLoaded_ = false;
  std::map<int64_t, CTreeListUI*> nodes_;
  std::vector<std::shared_ptr<PadInfo>> display_;
  int64_t currentGroup_ = -1;
  int sortType_ = 4;
  int listPaging_ = 1;
  int outstanding_ = 0;
  bool firstLoad_ = false;
  bool syncMode_ = false;
  bool syncStarted_ = false;
  std::optional<PadInfo> playWaitingForNodes_;  // the pad (or group master) that waits for connection records
  int64_t nodeAnswers_ = 0;
  bool closing_ = false;
  PadSearchRecord search_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // search, view bar, move-to-group
  SearchManager* searchBoard_ = nullptr;  // owned by "vlay_left"
  PadCenterMenu* viewMenu_ = nullptr;     // owned by "hlay_handle"
  std::unique_ptr<PopGroupListUI> groupPopup_;
  int searchMode_ = 0;
  int viewMode_ = PadCenterMenu::kTilesMode;
};

// Registers the device area's controls with the control factory.
void RegisterDeviceListControls();
