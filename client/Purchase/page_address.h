// The address of a purchase page: the service's base address and the signed-in user's identity, every
// value escaped for a query.
#pragma once

#include <cstdint>
#include <string>

namespace purchase {

struct PageIdentity {
  int64_t userId = 0;
  std::string language;
  std::string rsaPubKey;
  std::string session;
  std::string clientQuery;  // "key=value&..." of the client's own details
};

// Empty when the base is empty.
std::string BuildPageAddress(const std::string& base, const PageIdentity& identity);

// The identity of the signed-in user and this client.
PageIdentity CurrentIdentity();

// Escapes each value of a "key=value&..." text (keys are the client's own names and stay as they are).
std::string EscapeQueryValues(const std::string& query);

}  // namespace purchase
