#include "file_kinds.h"

#include <map>

namespace {

// The extension from the last "." of the file name, dot included.
std::wstring Extension(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  const size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace

namespace CommonUtil {

int GetFileKind(const std::wstring& path) {
  static const std::map<std::wstring, int> kKinds = {
      {L".apk", 1}, {L".xapk", 1}, {L".ipk", 1},  {L".mp4", 3}, {L".avi", 3}, {L".mkv", 3}, {L".flv", 3},
      {L".mov", 3}, {L".jpg", 4},  {L".jpeg", 4}, {L".png", 4}, {L".gif", 4}, {L".bmp", 4}, {L".webp", 4}};
  auto it = kKinds.find(Extension(path));
  return it == kKinds.end() ? 2 : it->second;
}

int GetFileIconKind(const std::wstring& path) {
  static const std::map<std::wstring, int> kIcons = {
      {L".apk", 0},  {L".xapk", 0}, {L".aab", 0}, {L".doc", 1}, {L".docx", 1}, {L".pdf", 1}, {L".ipk", 2}, {L".jpg", 3},
      {L".jpeg", 3}, {L".png", 3},  {L".gif", 3}, {L".bmp", 3}, {L".webp", 3}, {L".txt", 4}, {L".mp4", 5}, {L".avi", 5},
      {L".mkv", 5},  {L".flv", 5},  {L".mov", 5}, {L".zip", 6}, {L".rar", 6},  {L".tar", 6}, {L".gz", 6}};
  auto it = kIcons.find(Extension(path));
  return it == kIcons.end() ? 7 : it->second;
}

std::wstring GetFileIconPath(const std::wstring& path) {
  static const wchar_t* kSmall[] = {L"apk", L"doc", L"ipk", L"picture", L"txt", L"video", L"zip", L"general"};
  return std::wstring(L"Upload/img/file_img/") + kSmall[GetFileIconKind(path)] + L".png";
}

std::wstring GetFileIconBigPath(const std::wstring& path) {
  switch (GetFileIconKind(path)) {
    case 0: return L"Upload/img/file_img/big/apk.png";
    case 2: return L"Upload/img/file_img/big/ipk.png";
    case 6: return L"Upload/img/file_img/big/zip.png";
    default: return L"Upload/img/file_img/big/general.png";
  }
}

}  // namespace CommonUtil
