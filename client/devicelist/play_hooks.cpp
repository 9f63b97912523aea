/*
 * Answers the play windows' questions to the device area. ShownPadOrder keeps the shown pad codes
 * behind a mutex: Set replaces the whole list, and Neighbour finds the code beside a given one and
 * reads its pad from the store. The installed hooks capture nothing and reach their targets
 * through shared instances, so they depend on no object's lifetime at the place of installation.
 */
#include "devicelist/play_hooks.h"

#include <algorithm>

#include "RequestRecord/window_hooks.h"
#include "Util/report.h"
#include "devicelist/pad_center_req_adapter.h"
#include "PadStore/pad_data_manager.h"

namespace devlist {

ShownPadOrder& ShownPadOrder::Instance() {
  static ShownPadOrder order;
  return order;
}

void ShownPadOrder::Set(std::vector<std::string> codes) {
  std::lock_guard<std::mutex> lock(mutex_);
  codes_ = std::move(codes);
}

bool ShownPadOrder::Neighbour(const std::string& padCode, bool next, PadInfo& out) const {
  // Copied out of the list so that the store is asked after the mutex is released and Set need not
  // wait for it.
  std::string code;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find(codes_.begin(), codes_.end(), padCode);
    if (it == codes_.end()) return false;
    if (next) {
      // The order does not wrap: in A, B, C there is nothing after C, and the pad before it is B.
      if (it + 1 == codes_.end()) return false;
      code = *(it + 1);
    } else {
      if (it == codes_.begin()) return false;
      code = *(it - 1);
    }
  }
  // If the neighbour has left the store, the answer is false; the pad beyond it is not tried.
  return PadDataManager::Instance()->GetPadByCode(out, code) == 0;
}

void InstallPlayHooks(play::PlayWndHooks& hooks) {
  hooks.neighbourPad = [](const std::string& padCode, bool next, PadInfo& out) {
    return ShownPadOrder::Instance().Neighbour(padCode, next, out);
  };
  // The window asked its user already; the main window shows the reply.
  hooks.recovery = [](const std::string& padIdText) {
    PadCenterReqAdpater::MakePadIdsParams2(net::MainWindow(), padIdText);
  };
  // A play window starts its stream ("1") and shows its first picture ("3"): the stream batch times it.
  hooks.gatherPlayInfo = [](const std::string& padCode, const std::string& playStatus, const std::string&) {
    // Any other status is ignored.
    if (playStatus == play::kPlayStatusStarting)
      util::ReportHelper::Instance()->MarkPadStreamStart(padCode);
    else if (playStatus == play::kPlayStatusFirstPicture)
      util::ReportHelper::Instance()->MarkPadStreamShown(padCode);
  };
}

}  // namespace devlist
