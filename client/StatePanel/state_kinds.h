// The pad states counted above the device list, in the order of the row and of every search over them.
#pragma once

#include <cstdint>

namespace statepanel {

struct StateKind {
  int kind;               // the filter value the list receives (as decimal text)
  const wchar_t* button;  // the button's name in the row and in the panel
  const wchar_t* format;  // its text, with the count
  const wchar_t* icon;
  const char* reportName;  // parameter of "padgrouparea_status_click"
  const char* eventName;   // report of a filter with pads
  int rowFont;
  uint32_t rowColour;
};

inline constexpr StateKind kStateKinds[] = {
    {2, L"btn_fault_cnt", L"故障状态(%d)", L"Grant/s-fault.png", "故障状态", "padstatusdailog_fault_click", 130,
     0xFFFF1F01},
    {4, L"btn_maintain_cnt", L"维护状态(%d)", L"Grant/s-maintain.png", "维护状态", "padstatusdailog_fixing_click", 130,
     0xFFFF6600},
    {1, L"btn_expire_cnt", L"即将到期(%d)", L"Grant/s-expire.png", "即将到期", "padstatusdailog_due_click", 130,
     0xFFFF4D8C},
    {3, L"btn_forbid_cnt", L"禁用状态(%d)", L"Grant/s-forbid.png", "禁用状态", "padstatusdailog_disable_click", 12,
     0xFF14141A},
    {6, L"btn_online_cnt", L"在线状态(%d)", L"Grant/s-online.png", "在线状态", "padstatusdailog_enable_click", 12,
     0xFF14141A},
    {8, L"btn_speed_cnt", L"加速中(%d)", L"Grant/s-speed.png", "加速中", "padstatusdailog_enable_click", 12,
     0xFF14141A},
};

// The count of a kind from the data manager's lists of the last statistics reply.
int StateCount(int kind);
const StateKind* FindStateKind(int kind);
const StateKind* FindStateButton(const wchar_t* name);

}  // namespace statepanel
