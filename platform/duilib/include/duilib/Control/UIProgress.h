// Progress bar and slider.
#pragma once

#include "duilib/Control/UILabel.h"

namespace DuiLib {

class CProgressUI : public CLabelUI {
 public:
  CProgressUI();
  LPCTSTR GetClass() const override { return _T("ProgressUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  bool IsHorizontal() const { return m_bHorizontal; }
  void SetHorizontal(bool v) {
    m_bHorizontal = v;
    Invalidate();
  }
  int GetMinValue() const { return m_nMin; }
  void SetMinValue(int v) {
    m_nMin = v;
    Invalidate();
  }
  int GetMaxValue() const { return m_nMax; }
  void SetMaxValue(int v) {
    m_nMax = v;
    Invalidate();
  }
  int GetValue() const { return m_nValue; }
  void SetValue(int v);
  DWORD GetForeColor() const { return m_dwForeColor; }
  void SetForeColor(DWORD c) {
    m_dwForeColor = c;
    Invalidate();
  }
  // The filled part of the bar (device pixels).
  RECT GetFillRect() const;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintForeColor(HDC hdc) override;
  void PaintForeImage(HDC hdc) override;

 protected:
  bool m_bHorizontal = true;
  int m_nMin = 0;
  int m_nMax = 100;
  int m_nValue = 0;
};

class CSliderUI : public CProgressUI {
 public:
  CSliderUI();
  LPCTSTR GetClass() const override { return _T("SliderUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override { return IsEnabled() ? UIFLAG_SETCURSOR : 0; }
  void SetChangeStep(int step) { m_nStep = step; }
  int GetChangeStep() const { return m_nStep; }
  void SetThumbSize(SIZE sz) { m_szThumb = sz; }
  RECT GetThumbRect() const;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintStatusImage(HDC hdc) override;

 private:
  int ValueAt(POINT pt) const;
  int m_nStep = 1;
  SIZE m_szThumb{10, 10};
  bool m_bDragging = false;
  CDuiString m_sThumbImage;
};

}  // namespace DuiLib
