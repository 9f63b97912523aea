// Whole-file reading, safe replacing, sizes and names of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace CommonUtil {

std::int64_t GetFileSize64(const std::wstring& path);
// The file's bytes up to the first zero byte.
int ReadFileToString(std::string& out, const std::wstring& path);
int WriteFileViaTemp(const void* data, size_t count, const std::wstring& path, const std::wstring& mode);

}  // namespace CommonUtil

// The part after the last backslash.
std::wstring GetFileNameFromPathW(const std::wstring& path);
