/*
 * Adds drawing and hit tests to the kit's text controls: links, a strike line, a device tile, a
 * progress ring and a raw-pixel picture. The setters store state and ask for a repaint, and the
 * paint methods work from that state alone. Where a control extends the label's DoPaint, the base
 * paints first and the additions go on top, so their order decides what covers what.
 */
#include "controls/text_controls.h"

#include <algorithm>
#include <cstring>

#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Core/UIResource.h"

namespace DuiLib {

// The right and bottom edges do not count, so two links that touch cannot both match. Where
// rectangles overlap the lower index wins; null means no link was hit.
CDuiString* CTextExUI::GetLinkAt(POINT pt) {
  for (int i = 0; i < GetLinkCount(); ++i) {
    RECT rc = GetLinkRect(i);
    if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom) return GetLinkContent(i);
  }
  return nullptr;
}

void CLabelExUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  // A null value, or one other than "true" in whatever case, switches the line off.
  if (CompareNoCase(name, _T("deleteline")) == 0) m_bDeleteLine = value && CompareNoCase(value, _T("true")) == 0;
  CLabelUI::SetAttribute(name, value);
}

RECT CLabelExUI::DeleteLineRect() const {
  int y = m_rcItem.top + (m_rcItem.bottom - m_rcItem.top) * 3 / 5;
  return RECT{m_rcItem.left, y, m_rcItem.right, y};
}

bool CLabelExUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) {
  bool ok = CLabelUI::DoPaint(hdc, rcPaint, stopControl);
  if (m_bDeleteLine) {
    // A text color of 0 counts as not set; the manager's default comes next, and black if there is
    // no manager.
    DWORD color = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000);
    CRenderEngine::DrawLine(hdc, DeleteLineRect(), 1, GetAdjustColor(color));
  }
  return ok;
}

CLabViewExUI::CLabViewExUI() { m_dwBorderColor = 0xFFFF015B; }

void CLabViewExUI::SetStatus(int status, LPCTSTR text) {
  m_nStatus = status;
  m_sStatusText = text ? text : _T("");
  SetText(m_sStatusText);
  Invalidate();
}

void CLabViewExUI::SetScreenshotFile(const std::wstring& path) {
  // An empty path is ignored, so the last screenshot stays, whereas a null passed to the other
  // picture setters clears theirs.
  if (path.empty()) return;
  m_sScreenshot = path;
  Invalidate();
}

void CLabViewExUI::SetPlayBadge(LPCTSTR image, int sizeClass) {
  m_sPlayBadge = image ? image : _T("");
  // The size class is one value shared by the badge, overlay, placeholder and tile setters; the
  // last call wins and also decides the caption font.
  m_nSizeClass = sizeClass;
  Invalidate();
}

void CLabViewExUI::SetOverlayImage(LPCTSTR image, int sizeClass) {
  m_sOverlay = image ? image : _T("");
  m_nSizeClass = sizeClass;
  Invalidate();
}

void CLabViewExUI::SetPlaceholderImage(LPCTSTR image, int sizeClass) {
  m_sPlaceholder = image ? image : _T("");
  m_nSizeClass = sizeClass;
  Invalidate();
}

void CLabViewExUI::SetSecondScreenImage(LPCTSTR image) {
  m_sSecondImage = image ? image : _T("");
  Invalidate();
}

void CLabViewExUI::SetNotMainController(bool v) {
  m_bNotMain = v;
  SetBorderSize(v ? 2 : 0);
  Invalidate();
}

// For 200 x 360 and size class 2 the screenshot goes to 3,3,197,357. The badge is 78 x 34,
// centered at left (200 - 78) / 2 = 61 and ending 10 above the bottom: 61,316,139,350.
void CLabViewExUI::SetTileSize(int width, int height, int sizeClass) {
  SetFixedWidth(width);
  SetFixedHeight(height);
  m_nSizeClass = sizeClass;
  m_sShotDest.Format(_T("dest='%d,%d,%d,%d'"), 3, 3, width - 3, height - 3);
  int bw = 64, bh = 28;
  if (sizeClass <= 1) {
    bw = 96;
    bh = 40;
  } else if (sizeClass <= 3) {
    bw = 78;
    bh = 34;
  }
  int left = (width - bw) / 2;
  m_sBadgeDest.Format(_T("dest='%d,%d,%d,%d'"), left, height - 10 - bh, left + bw, height - 10);
  Invalidate();
}

// Moves status 0, 2, 3 or 4 to 1 and clears the text; 1 is just repainted and other values stay as
// they are.
void CLabViewExUI::RefreshStatus() {
  switch (m_nStatus) {
    case 1: Invalidate(); break;
    case 0:
    case 2:
    case 3:
    case 4: SetStatus(1, _T("")); break;
    default: break;
  }
}

CDuiString CLabViewExUI::PictureImage() const {
  if (m_nStatus == 0 || m_nStatus == 1 || m_nStatus == 4) return CDuiString(m_sScreenshot.c_str());
  return m_sPlaceholder;
}

// A tall tile of 200 x 360 loses 20 at each side, 288 at the top and 36 at the bottom, leaving a
// band 36 high. Wide tiles start the band at 70 percent of the height, as they have less of it.
RECT CLabViewExUI::CaptionRect() const {
  int w = m_rcItem.right - m_rcItem.left;
  int h = m_rcItem.bottom - m_rcItem.top;
  double f = w > h ? 0.7 : 0.8;
  RECT rc = m_rcItem;
  rc.left += static_cast<int>(w * 0.1);
  rc.right -= static_cast<int>(w * 0.1);
  rc.top += static_cast<int>(h * f);
  rc.bottom -= static_cast<int>(h * 0.1);
  return rc;
}

int CLabViewExUI::CaptionFont() const {
  if (m_nSizeClass <= 3) return 12;
  if (m_nSizeClass == 4) return 10;
  return 8;
}

bool CLabViewExUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) {
  bool ok = CLabelUI::DoPaint(hdc, rcPaint, stopControl);
  // Must name the same statuses as PictureImage, since a screenshot is drawn into the inset
  // rectangle and a placeholder without one.
  bool shot = m_nStatus == 0 || m_nStatus == 1 || m_nStatus == 4;
  CDuiString picture = PictureImage();
  if (!picture.IsEmpty()) DrawImage(hdc, picture, shot ? m_sShotDest.GetData() : nullptr);
  if (!m_sPlayBadge.IsEmpty()) DrawImage(hdc, m_sPlayBadge);
  if (!m_sOverlay.IsEmpty()) DrawImage(hdc, m_sOverlay, m_sShotDest);
  if (HasCaption()) {
    RECT rc = CaptionRect();
    CRenderEngine::DrawColor(hdc, rc, GetAdjustColor(0xFF1677FF));
    LPCTSTR text = CResourceManager::GetInstance()->GetText(_T("id_text_non_master_control"));
    // With no language text the colored band is still painted, just empty.
    if (text)
      CRenderEngine::DrawText(hdc, m_pManager, rc, text, 0xFFFFFFFF, CaptionFont(),
                              DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  return ok;
}

int CCircleProgressExUI::SweepDegrees() const {
  int range = m_nMax - m_nMin;
  if (range <= 0) return 0;  // no range: an empty ring
  // The division is done in double, as an int quotient would be 0 until the ring is full. With a
  // range of 0 to 100, a value of 25 gives 90 degrees.
  return static_cast<int>(static_cast<double>(m_nValue) / range * 360);
}

// Three layers make the ring: a full disc in the back color, the pie for the progress, then a
// white disc that leaves a rim of 2 scaled pixels. The white disc has to come last.
void CCircleProgressExUI::PaintForeColor(HDC hdc) {
  CRenderEngine::FillEllipse(hdc, m_rcItem, m_dwBackColor);
  CRenderEngine::FillPie(hdc, m_rcItem, -90.0, SweepDegrees(), m_dwForeColor);
  int inset = m_pManager ? m_pManager->GetDPIObj()->Scale(2) : 2;
  RECT inner{m_rcItem.left + inset, m_rcItem.top + inset, m_rcItem.right - inset, m_rcItem.bottom - inset};
  CRenderEngine::FillEllipse(hdc, inner, 0xFFFFFFFF);
}

// Copies the pixels, so the caller may free its buffer afterwards. The pixel pointer points into
// that copy and has to be renewed whenever the copy changes. Null or a size below 1 drops the
// picture.
void CControlImageExUI::SetPixels(const std::uint32_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) {
    m_bytes.clear();
    m_pPixels = nullptr;
    m_nWidth = m_nHeight = 0;
  } else {
    m_bytes.assign(reinterpret_cast<const char*>(pixels), static_cast<size_t>(width) * height * 4);
    m_pPixels = reinterpret_cast<const std::uint32_t*>(m_bytes.data());
    m_nWidth = width;
    m_nHeight = height;
  }
  Invalidate();
}

bool CControlImageExUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) {
  bool ok = CLabelUI::DoPaint(hdc, rcPaint, stopControl);
  if (m_pPixels) {
    // Bottom-up rows: flip into a top-down picture, then stretch over the control.
    std::vector<std::uint32_t> rows(static_cast<size_t>(m_nWidth) * m_nHeight);
    // With three rows, target row 0 takes source row 2, row 1 stays, and row 2 takes source row 0.
    for (int y = 0; y < m_nHeight; ++y)
      std::memcpy(&rows[static_cast<size_t>(y) * m_nWidth],
                  m_pPixels + static_cast<size_t>(m_nHeight - 1 - y) * m_nWidth, static_cast<size_t>(m_nWidth) * 4);
    TImageInfo* image = CRenderEngine::CreateImage(m_nWidth, m_nHeight, rows.data(), false);
    if (image) {
      // The whole picture is stretched to the control's rectangle, without keeping its
      // proportions. The image is made for this paint and freed right after it.
      CRenderEngine::DrawImage(hdc, image, m_rcItem, rcPaint, RECT{0, 0, m_nWidth, m_nHeight}, RECT{});
      CRenderEngine::FreeImage(image);
    }
  }
  return ok;
}

}  // namespace DuiLib
