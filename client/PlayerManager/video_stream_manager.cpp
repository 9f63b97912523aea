#include "video_stream_manager.h"

VideoStreamManager* VideoStreamManager::Instance() {
  static VideoStreamManager instance;
  return &instance;
}

VideoStreamManager::~VideoStreamManager() { destroying_.store(true); }

std::shared_ptr<VideoStreamManager::Slot> VideoStreamManager::Find(const std::string& padCode, bool create) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = slots_.find(padCode);
  if (it != slots_.end()) return it->second;
  if (!create) return nullptr;
  auto slot = std::make_shared<Slot>();
  slots_.emplace(padCode, slot);
  return slot;
}

void VideoStreamManager::StoreFrame(const std::string& padCode, const std::uint8_t* data, int length, int width,
                                    int height) {
  if (!data || length <= 0 || destroying_.load()) return;
  auto slot = Find(padCode, true);
  std::lock_guard<std::mutex> lock(slot->lock);
  slot->frame.buffer.assign(data, data + length);
  slot->frame.width = width;
  slot->frame.height = height;
  slot->fresh = true;
}

bool VideoStreamManager::TakeFrame(const std::string& padCode, PreviewFrame& out) {
  if (destroying_.load()) return false;
  auto slot = Find(padCode, false);
  if (!slot) return false;
  std::lock_guard<std::mutex> lock(slot->lock);
  if (!slot->fresh) return false;
  out = std::move(slot->frame);
  slot->frame = PreviewFrame();
  slot->fresh = false;
  return true;
}

void VideoStreamManager::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  slots_.clear();
}
