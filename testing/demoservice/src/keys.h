// Key material of the service and what each client ("cuid") was given: the key generation it fetched
// with type 1 and the request secret type 220 issued to it.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "crypto.h"

namespace zu::demo {

class KeyStore {
 public:
  // Uses the given bodies, generating a pair where both halves are empty. False when generation fails.
  bool Init(const crypto::RsaKeyPair& service, const crypto::RsaKeyPair& reply, int bits);

  crypto::RsaKeyPair Service() const;
  crypto::RsaKeyPair Reply() const;
  int Generation() const;

  // Type 1: the client now holds the current generation.
  void MarkFetched(const std::string& cuid);
  enum class ClientKey { None, Current, Stale };
  ClientKey StateOf(const std::string& cuid) const;
  // The client no longer holds a key (it started afresh).
  void ForgetFetch(const std::string& cuid);

  // Arms a one-shot expiry; Consume returns true once and renews the generated pairs.
  void ArmExpiry();
  bool ConsumeExpiry();

  std::string SecretFor(const std::string& cuid);  // issued once per cuid, then the same
  std::optional<std::string> IssuedSecret(const std::string& cuid) const;

 private:
  void Renew();

  mutable std::mutex mutex_;
  crypto::RsaKeyPair service_, reply_;
  bool generatedService_ = false, generatedReply_ = false;
  int bits_ = 1024;
  int generation_ = 1;
  bool expiryArmed_ = false;
  std::map<std::string, int> fetched_;
  std::map<std::string, std::string> secrets_;
};

}  // namespace zu::demo
