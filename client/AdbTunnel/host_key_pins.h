// The SSH host keys the ADB tunnels have met, pinned by their SHA-256 per host and port in a file of the
// user's data folder: the first key seen for an address is kept, and a later different key is refused
// before any password goes to that server.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace adbtunnel {

using KeyDigest = std::array<std::uint8_t, 32>;

enum class PinCheck {
  kFirstSeen,  // no key was known for the address; this one is now pinned
  kMatches,    // the pinned key
  kChanged,    // another key than the pinned one: refuse the server
  kNotStored,  // first seen, but the pin file could not be written: refuse rather than trust unpinned
};

class HostKeyPins {
 public:
  // path: the client's path of the pin file ("<user folder>adb_host_keys").
  explicit HostKeyPins(std::string path);
  // The default file in the signed-in user's data folder; empty path when there is none.
  static HostKeyPins ForCurrentUser();

  PinCheck Check(const std::string& host, int port, const KeyDigest& digest) const;
  const std::string& Path() const { return path_; }

  static std::string Hex(const KeyDigest& digest);

 private:
  std::string path_;
};

}  // namespace adbtunnel
