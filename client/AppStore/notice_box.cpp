#include "AppStore/notice_box.h"

#include "MsgBox/MsgBoxWnds.h"

namespace appstore {

void ShowNoticeBox(HWND parent, const std::wstring& content, const std::wstring& title) {
  MsgBoxWnd box(parent);
  if (!title.empty()) box.SetTitle(title.c_str());
  box.SetContent(content.c_str());
  box.ShowModal();
}

}  // namespace appstore
