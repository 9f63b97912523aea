/*
 * Remembers which key each SSH address showed first and compares later keys with it. Check does
 * the whole job under one process-wide lock: it reads the pin file afresh, looks for the address,
 * and appends a line when none is found. Nothing read is kept in the object, so several
 * HostKeyPins on one path share their state through the file alone.
 */
#include "AdbTunnel/host_key_pins.h"

#include <mutex>
#include <sstream>

#include "Util/os_seam.h"
#include "Util/path.h"

namespace adbtunnel {
namespace {

// Tunnels of several pads check the one file at once.
std::mutex& FileLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

HostKeyPins::HostKeyPins(std::string path) : path_(std::move(path)) {}

HostKeyPins HostKeyPins::ForCurrentUser() {
  const std::string folder = util::Path::Instance()->GetUserFolderPath();
  return HostKeyPins(folder.empty() ? std::string() : folder + "adb_host_keys");
}

std::string HostKeyPins::Hex(const KeyDigest& digest) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : digest) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

PinCheck HostKeyPins::Check(const std::string& host, int port, const KeyDigest& digest) const {
  if (path_.empty()) return PinCheck::kNotStored;
  const std::string address = host + ":" + std::to_string(port);
  const std::string hex = Hex(digest);
  std::lock_guard<std::mutex> guard(FileLock());
  const std::string text = util::os::ReadWholeFile(path_).value_or(std::string());
  // One line per address: "<host>:<port> <sha-256 hex>"; lines of another shape are kept as they are.
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos || line.compare(0, blank, address) != 0 || blank != address.size()) continue;
    return line.substr(blank + 1) == hex ? PinCheck::kMatches : PinCheck::kChanged;
  }
  // Reached only when no line matched; the old text is carried over so that other addresses keep
  // their pins.
  std::string updated = text;
  if (!updated.empty() && updated.back() != '\n') updated += '\n';
  updated += address + " " + hex + "\n";
  return util::os::WriteFileAtomic(path_, updated) ? PinCheck::kFirstSeen : PinCheck::kNotStored;
}

}  // namespace adbtunnel
