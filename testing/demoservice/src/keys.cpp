#include "keys.h"

namespace zu::demo {

bool KeyStore::Init(const crypto::RsaKeyPair& service, const crypto::RsaKeyPair& reply, int bits) {
  std::lock_guard lock(mutex_);
  bits_ = bits;
  service_ = service;
  reply_ = reply;
  generatedService_ = service_.privateBody.empty() && service_.publicBody.empty();
  generatedReply_ = reply_.privateBody.empty() && reply_.publicBody.empty();
  if (generatedService_) {
    auto pair = crypto::GenerateRsa(bits_);
    if (!pair) return false;
    service_ = *pair;
  }
  if (generatedReply_) {
    auto pair = crypto::GenerateRsa(bits_);
    if (!pair) return false;
    reply_ = *pair;
  }
  return !service_.privateBody.empty() && !service_.publicBody.empty() && !reply_.privateBody.empty() &&
         !reply_.publicBody.empty();
}

crypto::RsaKeyPair KeyStore::Service() const {
  std::lock_guard lock(mutex_);
  return service_;
}

crypto::RsaKeyPair KeyStore::Reply() const {
  std::lock_guard lock(mutex_);
  return reply_;
}

int KeyStore::Generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

void KeyStore::MarkFetched(const std::string& cuid) {
  std::lock_guard lock(mutex_);
  fetched_[cuid] = generation_;
}

KeyStore::ClientKey KeyStore::StateOf(const std::string& cuid) const {
  std::lock_guard lock(mutex_);
  auto it = fetched_.find(cuid);
  if (it == fetched_.end()) return ClientKey::None;
  return it->second == generation_ ? ClientKey::Current : ClientKey::Stale;
}

void KeyStore::ForgetFetch(const std::string& cuid) {
  std::lock_guard lock(mutex_);
  fetched_.erase(cuid);
}

void KeyStore::ArmExpiry() {
  std::lock_guard lock(mutex_);
  expiryArmed_ = true;
}

bool KeyStore::ConsumeExpiry() {
  std::lock_guard lock(mutex_);
  if (!expiryArmed_) return false;
  expiryArmed_ = false;
  Renew();
  return true;
}

void KeyStore::Renew() {
  // Keys given as options cannot be replaced; the generation still moves on so every holder refetches.
  if (generatedService_)
    if (auto pair = crypto::GenerateRsa(bits_)) service_ = *pair;
  if (generatedReply_)
    if (auto pair = crypto::GenerateRsa(bits_)) reply_ = *pair;
  ++generation_;
}

std::string KeyStore::SecretFor(const std::string& cuid) {
  std::lock_guard lock(mutex_);
  auto [it, inserted] = secrets_.try_emplace(cuid, std::string());
  if (inserted) it->second = crypto::RandomHex(8);
  return it->second;
}

std::optional<std::string> KeyStore::IssuedSecret(const std::string& cuid) const {
  std::lock_guard lock(mutex_);
  auto it = secrets_.find(cuid);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}

}  // namespace zu::demo
