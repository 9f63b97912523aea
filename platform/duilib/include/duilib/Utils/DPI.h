// DPI object of a paint manager: skin units to device pixels and back.
#pragma once

#include "duilib/Core/UIDefine.h"

namespace DuiLib {

class CDPI {
 public:
  CDPI();
  // Process-wide default for new paint managers (96 = 100 %).
  static void SetDefaultDPI(int dpi);
  static int GetDefaultDPI();
  // True once SetDefaultDPI was called: windows then keep that DPI instead of their monitor's.
  static bool IsDefaultDPISet();

  int GetDPI() const { return m_dpi; }
  int GetScale() const { return m_dpi * 100 / 96; }  // percent
  void SetDPI(int dpi);
  void SetScale(int percent) { SetDPI(percent * 96 / 100); }

  int Scale(int x) const;
  void Scale(RECT* rc) const;
  void Scale(SIZE* sz) const;
  void Scale(POINT* pt) const;
  RECT Scale(const RECT& rc) const {
    RECT r = rc;
    Scale(&r);
    return r;
  }
  SIZE Scale(const SIZE& sz) const {
    SIZE s = sz;
    Scale(&s);
    return s;
  }
  int ScaleBack(int x) const;
  void ScaleBack(RECT* rc) const;
  void ScaleBack(SIZE* sz) const;
  void ScaleBack(POINT* pt) const;

 private:
  int m_dpi;
};

}  // namespace DuiLib
