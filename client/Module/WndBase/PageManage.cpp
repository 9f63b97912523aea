#include "Module/WndBase/PageManage.h"

#include <json/json.h>

#include <algorithm>

#include "Module/WndBase/PageBaseUI.h"
#include "Module/WndBase/ResetPasswordHelper.h"
#include "RequestRecord/window_hooks.h"
#include "Util/main_report.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "win/shell.h"
#include "win/window.h"

int g_pageManagerReady = 0;

CPageManage* CPageManage::Instance() {
  static CPageManage* instance = new CPageManage();  // lives until the process ends
  return instance;
}

CPageManage::CPageManage() {
  for (int id = 0; id <= 10; ++id) {
    PageEntry e;
    e.id = id;
    if (id == 1) e.skinFile = L"LoginUI\\LoginUI.xml";
    if (id == 3) e.skinFile = L"LoginUI\\ForgetPasswd.xml";
    if (id == 4) e.skinFile = L"MainUI\\xml\\MainUI.xml";
    if (id == 1 || id == 3 || id == 4) e.title = L"柯万专业版";
    std::lock_guard<std::mutex> lock(tableLock_);
    pages_[id] = e;
  }
  currentPage_ = 0;
  g_pageManagerReady = 1;
  net::SetCurrentPageProvider([this] { return GetCurrentPageWnd(); });
  net::SetSessionSaver(&ResetPasswordHelper::SaveSession);
}

void CPageManage::SetPageCreator(int id, PageCreator creator) { creators_[id] = std::move(creator); }

void CPageManage::ShowPage(int id, int kind, void* data) {
  {
    std::lock_guard<std::mutex> lock(tableLock_);
    auto it = pages_.find(id);
    if (it == pages_.end()) {
      PageEntry e;
      e.id = id;
      it = pages_.emplace(id, e).first;
    }
    if (it->second.page) return;
  }
  previousPage_ = currentPage_;
  ClosePage(previousPage_);
  currentPage_ = id;
  if (id == kPageLogin) CloseAllPages();
  auto creator = creators_.find(id);
  if (creator == creators_.end() || !creator->second) return;  // ids without a page class show nothing
  CPageBaseUI* page = creator->second();
  if (!page) return;
  if (!page->GetHWND()) {
    // The window could not be built (the kit reported the skin): no half page stays listed.
    delete page;
    return;
  }
  SetPage(id, page);
  page->InitPage(kind, data);
  page->ShowWindow(true, true);
}

void CPageManage::SetPage(int id, CPageBaseUI* page) {
  std::lock_guard<std::mutex> lock(tableLock_);
  pages_[id].page = page;
}

void CPageManage::ForgetPage(CPageBaseUI* page) {
  std::lock_guard<std::mutex> lock(tableLock_);
  for (auto& [id, e] : pages_)
    if (e.page == page) e.page = nullptr;
}

void CPageManage::ClosePage(int id) {
  CPageBaseUI* page = nullptr;
  {
    std::lock_guard<std::mutex> lock(tableLock_);
    auto it = pages_.find(id);
    if (it == pages_.end() || !it->second.page) return;
    page = it->second.page;
    it->second.page = nullptr;
  }
  page->Close(1);
}

void CPageManage::CloseAllPages() {
  for (int id = 0; id <= 10; ++id) ClosePage(id);
  openWindows_.clear();
}

CPageBaseUI* CPageManage::GetPage(int id) {
  std::lock_guard<std::mutex> lock(tableLock_);
  auto it = pages_.find(id);
  return it == pages_.end() ? nullptr : it->second.page;
}

PageEntry CPageManage::GetEntry(int id) {
  std::lock_guard<std::mutex> lock(tableLock_);
  auto it = pages_.find(id);
  return it == pages_.end() ? PageEntry{} : it->second;
}

HWND CPageManage::GetPageWnd(int id) {
  std::lock_guard<std::mutex> lock(tableLock_);
  auto it = pages_.find(id);
  if (it == pages_.end() || !it->second.page) return nullptr;
  return it->second.page->GetHWND();
}

HWND CPageManage::GetCurrentPageWnd() { return GetPageWnd(currentPage_); }

void CPageManage::AddWindow(HWND hwnd) {
  if (!hwnd) return;
  if (std::find(openWindows_.begin(), openWindows_.end(), hwnd) == openWindows_.end()) openWindows_.push_back(hwnd);
}

void CPageManage::RemoveWindow(HWND hwnd) {
  openWindows_.erase(std::remove(openWindows_.begin(), openWindows_.end(), hwnd), openWindows_.end());
}

void CPageManage::AddModalWindow(HWND hwnd) {
  RemoveWindow(hwnd);
  modalWindows_.insert(modalWindows_.begin(), hwnd);
}

void CPageManage::RemoveModalWindow(HWND hwnd) {
  modalWindows_.erase(std::remove(modalWindows_.begin(), modalWindows_.end(), hwnd), modalWindows_.end());
}

void CPageManage::HideOrCloseWindows(bool hide) {
  std::vector<HWND> list = openWindows_;  // closing a popup removes it from the list
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!IsWindowVisible(*it)) continue;
    if (hide)
      ShowWindow(*it, SW_HIDE);
    else
      SendMessageW(*it, WM_CLOSE, 0, 0);
  }
}

bool CPageManage::FlashMainWindow() {
  if (modalWindows_.empty()) return false;
  HWND mainWnd = net::MainWindow();
  FlashWindow(mainWnd, TRUE);
  SetFocus(modalWindows_.front());
  MessageBeep(MB_ICONASTERISK);
  BringWindowToTop(mainWnd);
  return true;
}

void CPageManage::SendStat(const std::string& keyword, const std::string& params) {
  if (statSink_)
    statSink_(keyword, params);
  else
    util::Report::Instance()->ReportStatInfo(keyword, params);
}

void CPageManage::OnXmlLoad(bool ok, const std::wstring& name) {
  if (ok || name.empty()) return;
  if (name == L"Main/scrollbar.xml" || name == L"Style/Style.xml" || name == L"Style/NStyle.xml") return;
  Json::Value v;
  v["pageName"] = W2U(name);
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  std::string json = Json::writeString(b, v);
  SendStat("loadpageerror_report", json);
  if (!statSink_)
    ReportMetricEvent("Toc_XML", "load", -1, json.c_str(), "");
  else
    statSink_("Toc_XML/load", json);
}

void CPageManage::OnViewShowResult(const wchar_t* keyword, const wchar_t* params) {
  if (!keyword || !*keyword || !params || !*params) return;
  SendStat(W2U(keyword), W2U(params));
}
