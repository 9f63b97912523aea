// Labels and buttons that show a picture from a web address: the skin's
// background image stays until the downloaded file is on disk.
#pragma once

#include <functional>
#include <string>

#include "duilib/Control/UIButton.h"
#include "duilib/Control/UILabel.h"

namespace DuiLib {

class CUrlLabelUI : public CLabelUI {
 public:
  ~CUrlLabelUI() override;
  LPCTSTR GetClass() const override { return _T("UrlLabelUI"); }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  const std::string& GetUrlKey() const { return m_key; }
  int GetRegistrationCount() const { return m_nCount; }

 private:
  std::string m_key;
  int m_nCount = 0;
};

class CUrlButtonUI : public CButtonUI {
 public:
  ~CUrlButtonUI() override;
  LPCTSTR GetClass() const override { return _T("UrlButtonUI"); }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  const std::string& GetUrlKey() const { return m_key; }
  int GetRegistrationCount() const { return m_nCount; }

 private:
  std::string m_key;
  int m_nCount = 0;
};

class CUrlButtonExUI : public CUrlButtonUI {
 public:
  LPCTSTR GetClass() const override { return _T("UrlButtonExUI"); }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintBkImage(HDC hdc) override;
  const CDuiString& GetFgImage() const { return m_sFgImage; }

 private:
  CDuiString m_sFgImage;
};

// The device list's icon address of a pad grade at an image scale (percent);
// empty when it has none.
using GradeImageUrlProvider =
    std::function<std::wstring(const std::string& grade, const std::string& system, int imageScale)>;
void SetGradeImageUrlProvider(GradeImageUrlProvider provider);

// Gives control the badge of a pad's grade and system, then the downloaded one when known.
void GetPadBadgeImage(CControlUI* control, const std::string& grade, const std::string& system);

}  // namespace DuiLib
