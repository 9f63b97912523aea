// The list of finished uploads, kept from one run to the next in the signed-in user's
// "disk_list.txt": one JSON array, oldest first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace clouddisk {

struct CompletedEntry {
  bool cloud = false;  // made by the cloud-disk upload list; "type" 1, else 2
  int64_t size = 0;
  int64_t time = 0;  // milliseconds since 1970
  std::string id;    // MD5 of the upload item id as decimal text
  std::wstring name;
};

// The file of the user signed in now; empty while nobody is. Asked again on every use, so the
// next user who signs in in the same run keeps a list of their own.
std::wstring CompletedListPath();

// Missing, unreadable or malformed files give no entries; elements that are not objects are skipped.
std::vector<CompletedEntry> LoadCompletedList(const std::wstring& path);
// Written whole through a temporary file; false when the path is empty or the write fails.
bool SaveCompletedList(const std::wstring& path, const std::vector<CompletedEntry>& entries);
// The array's text, names and ids escaped as JSON strings (no line end).
std::string CompletedListText(const std::vector<CompletedEntry>& entries);

}  // namespace clouddisk
