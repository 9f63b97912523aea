// Frame animation: images "<prefix>00.png" .. "<prefix>NN.png" shown in turn
// on a control timer, centred at a set size.
#pragma once

#include "duilib/Core/UIControl.h"

namespace DuiLib {

class CFrameAnimationUI : public CControlUI {
 public:
  CFrameAnimationUI() = default;
  LPCTSTR GetClass() const override { return _T("FrameAnimationUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void SetImagePrefix(LPCTSTR prefix, int frames);
  void SetInterval(UINT ms);
  UINT GetInterval() const { return m_uInterval; }
  void SetImageSize(int cx, int cy) {
    m_szImage = SIZE{cx, cy};
    Invalidate();
  }
  int GetFrameCount() const { return m_nFrames; }
  int GetCurrentFrame() const { return m_nFrame; }
  CDuiString GetFrameImage(int frame) const;
  void Start();
  void Stop();
  bool IsPlaying() const { return m_bPlaying; }
  void DoInit() override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintBkImage(HDC hdc) override;

 private:
  static constexpr UINT kTimerId = 0x4E11;
  CDuiString m_sPrefix;
  int m_nFrames = 0;
  int m_nFrame = 0;
  UINT m_uInterval = 100;
  SIZE m_szImage{};
  bool m_bPlaying = false;
  bool m_bAutoPlay = true;
};

}  // namespace DuiLib
