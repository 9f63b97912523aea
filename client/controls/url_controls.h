// Labels and buttons that show a picture from a web address: the skin's
// background image stays until the downloaded file is on disk.
#pragma once

#include <functional>
#include <string>

#include "duilib/Control/UIButton.h"
#include "duilib/Control/UILabel.h"

namespace DuiLib {

// The address a control shows and its registrations with the picture downloader.
struct UrlImageBinding {
  // A label keeps waiting for its first address and may name its own file;
  // a button asks again for an address the downloader no longer knows.
  enum Kind { kLabel, kButton };
  std::string key;
  int count = 0;
  // Takes a "url" attribute; false for any other attribute (the control's own).
  bool Set(CControlUI* owner, Kind kind, LPCTSTR name, LPCTSTR value);
  void Release(CControlUI* owner);
};

template <class Base, UrlImageBinding::Kind kKind>
class CUrlImageUI : public Base {
 public:
  ~CUrlImageUI() override { m_url.Release(this); }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override {
    if (!m_url.Set(this, kKind, name, value)) Base::SetAttribute(name, value);
  }
  const std::string& GetUrlKey() const { return m_url.key; }
  int GetRegistrationCount() const { return m_url.count; }

 private:
  UrlImageBinding m_url;
};

class CUrlLabelUI : public CUrlImageUI<CLabelUI, UrlImageBinding::kLabel> {
 public:
  LPCTSTR GetClass() const override { return _T("UrlLabelUI"); }
};

class CUrlButtonUI : public CUrlImageUI<CButtonUI, UrlImageBinding::kButton> {
 public:
  LPCTSTR GetClass() const override { return _T("UrlButtonUI"); }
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
