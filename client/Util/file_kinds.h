// What a file is, by the extension of its name (case-sensitive): the kind the
// upload lists sort by and the icon they show.
#pragma once

#include <string>

namespace CommonUtil {

// 1 app, 2 other, 3 video, 4 picture.
int GetFileKind(const std::wstring& path);
// 0 app, 1 document, 2 iOS app, 3 picture, 4 text, 5 video, 6 archive, 7 other.
int GetFileIconKind(const std::wstring& path);
std::wstring GetFileIconPath(const std::wstring& path);
std::wstring GetFileIconBigPath(const std::wstring& path);

}  // namespace CommonUtil
