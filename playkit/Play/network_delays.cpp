#include "playkit/Play/network_delays.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace DuiLib;

void NetworkDelays::Add(int ms, bool keep, int limitMinutes) {
  if (keep) {
    std::lock_guard<std::mutex> lock(lock_);
    const size_t limit = static_cast<size_t>(std::max(limitMinutes, 0)) * 60;
    if (delays_.size() > limit) delays_.pop_front();
    delays_.push_back(ms);
  }
  const DWORD colour = ms <= 60 ? 0xFF04D1B5 : ms > 150 ? 0xFFF96D6F : 0xFFF5A623;
  const wchar_t* image = ms <= 60   ? L"PlayUI/img/net_1.png"
                         : ms > 150 ? L"PlayUI/img/net_3.png"
                                    : L"PlayUI/img/net_2.png";
  const std::wstring text = std::to_wstring(ms) + L"ms";
  for (const auto& [delay, state] : {std::pair{L"label_network_delay", L"label_network_state"},
                                     std::pair{L"label_network_delay1", L"label_network_state1"}}) {
    if (auto* label = dynamic_cast<CLabelUI*>(pm_.FindControl(delay))) {
      label->SetText(text.c_str());
      label->SetTextColor(colour);
    }
    if (CControlUI* c = pm_.FindControl(state)) c->SetBkImage(image);
  }
}

int NetworkDelays::Last() {
  std::lock_guard<std::mutex> lock(lock_);
  return delays_.empty() ? -1 : delays_.back();
}

std::deque<int> NetworkDelays::All() {
  std::lock_guard<std::mutex> lock(lock_);
  return delays_;
}
