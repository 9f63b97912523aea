// The process-wide page manager: creates and closes the pages (login and
// main window) by page id, keeps the handles of open popups and modal
// boxes, and turns the UI kit's skin-load reports into telemetry.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "duilib/Core/UIDefine.h"
#include "win/types.h"

class CPageBaseUI;

// Page ids: 1 the login window, 4 the main window.
enum PageId { kPageLogin = 1, kPageForgetPassword = 3, kPageMain = 4 };

struct PageEntry {
  CPageBaseUI* page = nullptr;
  int id = 0;
  std::wstring skinFile;
  std::wstring title;
};

extern int g_pageManagerReady;

class CPageManage : public DuiLib::IXMLLoadNotify {
 public:
  static CPageManage* Instance();

  void ShowPage(int id, int kind, void* data);
  void ClosePage(int id);
  void CloseAllPages();
  CPageBaseUI* GetPage(int id);
  int GetCurrentPageId() const { return currentPage_; }
  int GetPreviousPageId() const { return previousPage_; }
  // Any thread.
  HWND GetCurrentPageWnd();
  HWND GetPageWnd(int id);
  PageEntry GetEntry(int id);

  void AddWindow(HWND hwnd);
  void RemoveWindow(HWND hwnd);
  void AddModalWindow(HWND hwnd);
  void RemoveModalWindow(HWND hwnd);
  void HideOrCloseWindows(bool hide);
  bool FlashMainWindow();
  std::vector<HWND> OpenWindows() const { return openWindows_; }
  std::vector<HWND> ModalWindows() const { return modalWindows_; }

  void OnXmlLoad(bool ok, const std::wstring& name) override;
  void OnViewShowResult(const wchar_t* keyword, const wchar_t* params) override;

  // The page classes of ids 1 and 4 come from their subsystems, which register their creators.
  using PageCreator = std::function<CPageBaseUI*()>;
  void SetPageCreator(int id, PageCreator creator);

  // Telemetry sinks (statistics event, metric event); the reports by default.
  using StatSink = std::function<void(const std::string& keyword, const std::string& params)>;
  void SetStatSink(StatSink sink) { statSink_ = std::move(sink); }

 private:
  friend class CPageBaseUI;
  CPageManage();
  void SetPage(int id, CPageBaseUI* page);
  void ForgetPage(CPageBaseUI* page);
  void SendStat(const std::string& keyword, const std::string& params);

  std::mutex tableLock_;
  std::map<int, PageEntry> pages_;
  int currentPage_ = 0;
  int previousPage_ = 0;
  std::vector<HWND> openWindows_;
  std::vector<HWND> modalWindows_;
  std::map<int, PageCreator> creators_;
  StatSink statSink_;
};
