// Display controls of the client's skins: texts with links, struck-through
// labels, pad preview tiles, ring progress and raw-pixel pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "duilib/Control/UILabel.h"
#include "duilib/Control/UIProgress.h"

namespace DuiLib {

class CTextExUI : public CTextUI {
 public:
  LPCTSTR GetClass() const override { return _T("TextExUI"); }
  // Text of the first link whose rectangle holds pt, or nullptr.
  CDuiString* GetLinkAt(POINT pt);
};

class CLabelExUI : public CLabelUI {
 public:
  LPCTSTR GetClass() const override { return _T("LabelExUI"); }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) override;
  bool IsDeleteLine() const { return m_bDeleteLine; }
  void SetDeleteLine(bool v) {
    m_bDeleteLine = v;
    Invalidate();
  }
  // The strike-through line's rectangle (device pixels).
  RECT DeleteLineRect() const;

 private:
  bool m_bDeleteLine = false;
};

// Preview tile of one pad in the device list's preview mode.
class CLabViewExUI : public CLabelUI {
 public:
  CLabViewExUI();
  LPCTSTR GetClass() const override { return _T("LabViewExUI"); }
  bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) override;

  void SetStatus(int status, LPCTSTR text);
  int GetStatus() const { return m_nStatus; }
  void SetScreenshotFile(const std::wstring& path);
  const std::wstring& GetScreenshotFile() const { return m_sScreenshot; }
  void SetPlayBadge(LPCTSTR image, int sizeClass);
  void SetOverlayImage(LPCTSTR image, int sizeClass);
  void SetPlaceholderImage(LPCTSTR image, int sizeClass);
  void SetSecondScreenImage(LPCTSTR image);
  void SetNotMainController(bool v);
  bool IsNotMainController() const { return m_bNotMain; }
  void SetTileSize(int width, int height, int sizeClass);
  void RefreshStatus();

  // What the next paint draws (for callers that check the tile).
  CDuiString PictureImage() const;
  const CDuiString& ScreenshotDest() const { return m_sShotDest; }
  const CDuiString& BadgeDest() const { return m_sBadgeDest; }
  bool HasCaption() const { return !m_sSecondImage.IsEmpty() && m_bNotMain; }
  RECT CaptionRect() const;
  int CaptionFont() const;

 private:
  CDuiString m_sStatusText, m_sOverlay, m_sPlaceholder, m_sShotDest, m_sSecondImage, m_sPlayBadge, m_sBadgeDest;
  int m_nSizeClass = 0;
  bool m_bNotMain = false;
  int m_nStatus = 0;
  std::wstring m_sScreenshot;
};

class CCircleProgressExUI : public CProgressUI {
 public:
  LPCTSTR GetClass() const override { return _T("CircleProgressExUI"); }
  void PaintForeColor(HDC hdc) override;
  // Degrees of the filled pie, clockwise from the top.
  int SweepDegrees() const;
};

class CControlImageExUI : public CLabelUI {
 public:
  LPCTSTR GetClass() const override { return _T("ControlImageExUI"); }
  // Attaches a bottom-up 32-bit picture (copied); empty pixels detach it.
  void SetPixels(const std::uint32_t* pixels, int width, int height);
  bool HasPixels() const { return m_pPixels != nullptr; }
  bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) override;

 private:
  std::string m_bytes;
  int m_nWidth = 0;
  int m_nHeight = 0;
  const std::uint32_t* m_pPixels = nullptr;
};

}  // namespace DuiLib
