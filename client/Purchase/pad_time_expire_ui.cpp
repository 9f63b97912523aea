#include "Purchase/pad_time_expire_ui.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>

#include "Util/json_text.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

std::string CountReport(int pads, bool renew) {
  Json::Value v(Json::objectValue);
  v["cmexpireNum"] = pads;
  if (renew) v["status"] = 0;
  return util::CompactJson(v);
}

struct TileShape {
  int height, width, columns, contentHeight;
  bool scroll;
};

TileShape ShapeFor(int groups) {
  if (groups == 1) return {46, 240, 1, 376, false};
  if (groups == 2) return {58, 116, 2, 386, false};
  const int rows = (groups + 2) / 3;
  return {58, 74, 3, 320 + 66 * std::min(rows, 4), rows > 4};
}

}  // namespace

PadTimeExpireUI::PadTimeExpireUI(HWND parent, purchase::ExpireReminderData data, std::string settingsPath, Done done)
    : WndBaseUI(parent, L"MainUI/xml/PadTimeExpireUI.xml", L"PadTimeExpireUI", WaitingRect{}, WS_POPUP, 0),
      data_(std::move(data)),
      settingsPath_(std::move(settingsPath)),
      done_(std::move(done)) {
  // The base makes the window while it is built: the content comes once this window's members are set.
  if (m_hWnd) Build();
}

bool PadTimeExpireUI::MayShow(const std::string& settingsPath, int limit) {
  return purchase::ExpireReminderDue(settingsPath, limit, purchase::TodayText());
}

void PadTimeExpireUI::Build() {
  if (CControlUI* text = m_pm.FindControl(L"content_text")) {
    wchar_t line[512];
    std::swprintf(line, 512,
                  L"<f 13>您有<c FF015B>%d台</c>设备即将在<c FF015B>%d小时</c>到期，到期后设备<c FF015B>"
                  L"数据将被清除并自动回收</c>，为避免服务中断及数据清除，请及时续费！</f>",
                  data_.padCount, data_.hours);
    text->SetText(line);
  }
  const int n = static_cast<int>(data_.groups.size());
  const TileShape shape = ShapeFor(n);
  if (CControlUI* content = m_pm.FindControl(L"content_layout")) content->SetFixedHeight(shape.contentHeight);
  if (auto* tiles = dynamic_cast<CTileLayoutUI*>(m_pm.FindControl(L"pad_title_layout"))) {
    tiles->SetColumns(shape.columns);
    if (shape.scroll) tiles->EnableScrollBar(true, false);
    const wchar_t* skin = n == 1 ? L"MainUI/xml/PadTimeExpireIListtem.xml" : L"MainUI/xml/PadTimeExpireITiletem.xml";
    for (const purchase::ExpireGroup& group : data_.groups) {
      CControlUI* item = CreateControlFromXml(skin);
      if (!item) continue;
      item->SetFixedWidth(shape.width);
      item->SetFixedHeight(shape.height);
      tiles->Add(item);
      if (CControlUI* name = m_pm.FindSubControlByName(item, L"name_label"))
        name->SetText(::Utf8ToWide(group.name).c_str());
      if (CControlUI* number = m_pm.FindSubControlByName(item, L"number_label"))
        number->SetText(std::to_wstring(group.count).c_str());
    }
  }
  query_ = purchase::RenewQuery(data_);
  util::Report::Instance()->ReportStatInfo("cmexpiredialog_show", CountReport(data_.padCount, false));
}

void PadTimeExpireUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"close_btn") {
      Finish(false);
      return;
    }
    if (name == L"content_pay_btn") {
      util::Report::Instance()->ReportStatInfo("cmexpiredialog_renew_click", CountReport(data_.padCount, true));
      Finish(true);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

void PadTimeExpireUI::Finish(bool renewed) {
  Close(renewed ? 1 : 0);
  purchase::RecordExpireReminderClosed(settingsPath_, purchase::TodayText());
  if (done_) done_(renewed, query_);
}
