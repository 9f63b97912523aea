// The play window's DPI scale as a factor (1.0 at 100 %).
#pragma once

#include "duilib/UIlib.h"

namespace playkit {

inline double DpiScale(DuiLib::CPaintManagerUI& pm) {
  const int scale = pm.GetDPIObj() ? pm.GetDPIObj()->GetScale() : 100;
  return scale > 0 ? scale / 100.0 : 1.0;
}

}  // namespace playkit
