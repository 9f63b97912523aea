/*
 * Turns a control's "url" attribute into a picture request and picks the badge image of a pad. The
 * MD5 hex of the address is both the downloader's key and the file name in the cache folder. A
 * binding counts the registrations the downloader accepted, so that Release can cancel them.
 * Badges set a skin image first and then send the provider's address through the same attribute.
 */
#include "controls/url_controls.h"

#include <mutex>

#include "Util/algorithm.h"
#include "Util/text_convert.h"
#include "controls/download_img_manager.h"
#include "duilib/Core/UIRender.h"
#include "win/files.h"

namespace DuiLib {

namespace {

bool IsName(LPCTSTR name, LPCTSTR want) { return name && CompareNoCase(name, want) == 0; }

// Local file of the picture of an address for a control; empty when the cache folder is missing.
std::string LocalPathFor(CControlUI* control, const std::string& key, bool allowFile) {
  std::wstring dir = DownloadImgManager::Instance()->GetImageDirPath();
  std::string path = W2U(dir);
  // With allowFile, a "file" attribute replaces the whole path, key included; Set passes it for
  // labels alone.
  if (allowFile) {
    LPCTSTR file = control->GetCustomAttribute(_T("file"));
    if (file && *file) return W2U(file);
  }
  LPCTSTR sub = control->GetCustomAttribute(_T("path"));
  if (sub && *sub) {
    path += W2U(sub);
    std::wstring folder = ::Utf8ToWide(path);
    // CreateDirectoryW makes one level, so the folder above must already exist.
    if (!PathIsDirectoryW(folder.c_str())) CreateDirectoryW(folder.c_str(), nullptr);
    path += "\\";
  }
  return path + key;
}

std::mutex& ProviderLock() {
  static std::mutex m;
  return m;
}
GradeImageUrlProvider& Provider() {
  static GradeImageUrlProvider p;
  return p;
}

}  // namespace

void UrlImageBinding::Release(CControlUI* owner) {
  if (!key.empty() && count != 0 && DownloadImgManager::Instance()->CancelImage(key, owner)) --count;
}

bool UrlImageBinding::Set(CControlUI* owner, Kind kind, LPCTSTR name, LPCTSTR value) {
  if (!IsName(name, _T("url")) || !value || !*value) return false;
  // Without a cache folder the attribute still counts as taken, so the base class never sees
  // "url".
  if (DownloadImgManager::Instance()->GetImageDirPath().empty()) return true;
  std::string address = W2U(value);
  key = util::algorithm::Instance()->Md5Hex(address);
  std::string local = LocalPathFor(owner, key, kind == kLabel);
  if (count > 0) {
    if (kind == kLabel || DownloadImgManager::Instance()->IsUrlKnown(key)) return true;
    // The downloader has dropped this key, so the old registration no longer counts and the button
    // asks again.
    count = 0;
  }
  if (DownloadImgManager::Instance()->RequestImage(address, local, key, owner)) ++count;
  return true;
}

void CUrlButtonExUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsName(name, _T("fgimage"))) m_sFgImage = value ? value : _T("");
  CUrlButtonUI::SetAttribute(name, value);
}

void CUrlButtonExUI::PaintBkImage(HDC hdc) {
  // The foreground is an overlay: without a background image it isn't painted either.
  if (m_sBkImage.IsEmpty()) return;
  DrawImage(hdc, m_sBkImage);
  if (!m_sFgImage.IsEmpty()) DrawImage(hdc, m_sFgImage);
}

void SetGradeImageUrlProvider(GradeImageUrlProvider provider) {
  std::lock_guard<std::mutex> lock(ProviderLock());
  Provider() = std::move(provider);
}

void GetPadBadgeImage(CControlUI* control, const std::string& grade, const std::string& system) {
  if (!control) return;
  LPCTSTR image = _T("TreeList/pad_type.png");
  // The grade tests below belong to other systems: "IOS" with grade "1" keeps pad_type.png.
  if (system == "IOS") {
    if (grade == "5") image = _T("Grant/pad_ios_vip.png");
  } else if (grade == "1") {
    image = _T("Grant/pad_android_vip.png");
  } else if (grade == "5") {
    image = _T("Grant/pad_android_gvip.png");
  } else if (grade == "6") {
    image = _T("Grant/pad_android_kvip.png");
  } else if (grade == "7") {
    image = _T("Grant/pad_android_xvip.png");
  }
  control->SetBkImage(image);
  double scale = 1.0;
  if (CDPI* dpi = control->GetDPIObj()) scale = dpi->GetScale() / 100.0;
  int imageScale = CControlUI::GetImageScaleValue(scale);
  GradeImageUrlProvider provider;
  {
    std::lock_guard<std::mutex> lock(ProviderLock());
    // Copied under the lock and called outside it, so a provider may itself call
    // SetGradeImageUrlProvider without deadlock.
    provider = Provider();
  }
  if (!provider) return;
  std::wstring url = provider(grade, system, imageScale);
  if (!url.empty()) control->SetAttribute(_T("url"), url.c_str());
}

}  // namespace DuiLib
