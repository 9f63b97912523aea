/*
 * Turns each engine report into a posted window message with the item's id in wParam. Reports that
 * need more than a number carry a heap copy in lParam: once the post succeeds that copy belongs to
 * the receiver, and when the post fails it is deleted here.
 */
#include "CloudDiskUI/upload_posts.h"

#include <string>

#include "Util/window_messages.h"
#include "win/windows.h"

namespace clouddisk {

void UploadPoster::OnProgress(int64_t id, int percent, int64_t bytesPerSecond) {
  auto* post = new UploadProgressPost{percent, bytesPerSecond};
  if (!PostMessageW(window_.load(), kMsgUploadProgress, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(post)))
    delete post;
}

void UploadPoster::OnFinished(const cloud::UploadItem& item) {
  auto* name = new std::string(item.fileName);
  if (!PostMessageW(window_.load(), kMsgUploadFinished, static_cast<WPARAM>(item.id), reinterpret_cast<LPARAM>(name)))
    delete name;
}

void UploadPoster::OnFailed(int64_t id, int code) {
  // The code travels in lParam itself, so a failed post leaves nothing to free.
  PostMessageW(window_.load(), kMsgUploadFailed, static_cast<WPARAM>(id), static_cast<LPARAM>(code));
}

void UploadPoster::OnChecked(const cloud::UploadItem& item) {
  auto* copy = new cloud::UploadItem(item);
  if (!PostMessageW(window_.load(), kMsgUploadChecked, static_cast<WPARAM>(item.id), reinterpret_cast<LPARAM>(copy)))
    delete copy;
}

void UploadPoster::OnDropped(int64_t id, int64_t sameAs) {
  PostMessageW(window_.load(), kMsgUploadSameFile, static_cast<WPARAM>(id), static_cast<LPARAM>(sameAs));
}

}  // namespace clouddisk
