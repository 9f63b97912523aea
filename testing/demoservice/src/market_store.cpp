/*
 * Keeps a catalogue of demo apps, users' choices and each pad's installed apps in memory, and
 * builds one-colour PNG pictures byte by byte. The queries return copies made under one mutex, so
 * callers hold no reference into shared state. Install and Apply change a pad's list and, still
 * under that mutex, rewrite the pad's file through WritePad, so files are written in the order of
 * the changes. SolidPng stands apart from the store: it needs no lock and assembles its output
 * with Put32, Chunk and Crc32.
 */
#include "market_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>

namespace zu::demo {
namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes of UTF-8 text can be as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The pad code becomes a file name, so a '/' or '.' that could lead out of the folder is refused,
// as are empty codes and those over 64 bytes.
bool FileSafe(const std::string& padCode) {
  if (padCode.empty() || padCode.size() > 64) return false;
  return std::all_of(padCode.begin(), padCode.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// Writes to a temporary file and renames it over the old one, so a reader never sees half a list.
bool WriteAtomically(const std::string& path, const std::string& text) {
  // The temporary file lies beside its target, since rename can only replace a file within one
  // file system.
  const std::string temporary = path + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A short write counts as a failure, so the old list stays in place instead of a cut one.
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written && rename(temporary.c_str(), path.c_str()) == 0;
}

// CRC-32 as PNG chunks need it, with the reflected polynomial. The table is built once, on the
// first call; the register starts as all ones and is inverted at the end.
uint32_t Crc32(const std::string& bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, the order PNG fields and the zlib checksum use: 0x01020304 becomes
// 01 02 03 04.
void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  // The checksum covers type and data, while the length written before them counts the data alone.
  const std::string body = std::string(type, 4) + data;
  png += body;
  Put32(png, Crc32(body));
}

}  // namespace

std::string SolidPng(int width, int height, uint32_t rgb) {
  // Rows of filter byte 0 and RGB pixels, in one stored (uncompressed) deflate block per row.
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      raw += static_cast<char>((rgb >> 16) & 0xFF);
      raw += static_cast<char>((rgb >> 8) & 0xFF);
      raw += static_cast<char>(rgb & 0xFF);
    }
  }
  // The zlib header: deflate with a 32 KiB window. The two bytes read as one number, 30721, must
  // be a multiple of 31.
  std::string zlib = "\x78\x01";
  // One filter byte plus three bytes per pixel. A stored block has a 16-bit length, so a row fits
  // for widths up to 21844 (65533 bytes).
  const size_t row = 1 + static_cast<size_t>(width) * 3;
  for (size_t offset = 0; offset < raw.size(); offset += row) {
    const size_t length = std::min(row, raw.size() - offset);
    // Bit 0 marks the last block and the zero type bits mean stored. The length follows low byte
    // first, then its complement: width 2 gives a 7-byte row, written as 07 00 F8 FF.
    zlib += offset + length == raw.size() ? '\x01' : '\x00';
    zlib += static_cast<char>(length & 0xFF);
    zlib += static_cast<char>(length >> 8);
    zlib += static_cast<char>(~length & 0xFF);
    zlib += static_cast<char>((~length >> 8) & 0xFF);
    zlib += raw.substr(offset, length);
  }
  // Adler-32 over the uncompressed bytes, which closes the zlib stream; 65521 is the largest prime
  // below 65536.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(zlib, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  // The explicit length 5 keeps the zero bytes, at which a plain C string would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", "");
  return png;
}

MarketStore::MarketStore() {
  const std::vector<MarketPermission> common = {
      {"存储", "读写存储", "android.permission.WRITE_EXTERNAL_STORAGE"},
      {"相机", "拍照和录像", "android.permission.CAMERA"},
      {"位置", "精确位置", "android.permission.ACCESS_FINE_LOCATION"},
  };
  // Apps returns this order unchanged, so entries must stay sorted by app id. Version searches by
  // version id alone, so those ids must be unique across apps.
  apps_ = {
      {3001,
       "Demo Notes",
       "com.demo.notes",
       0xF4511E,
       {{30011, "1.0.0", 5242880}, {30012, "1.1.0", 5767168}, {30013, "2.0.0", 7340032}},
       common},
      {3002, "Star Runner", "com.demo.runner", 0x3949AB, {{30021, "3.2", 104857600}}, {common[0]}},
      {3003,
       "Weather Now",
       "com.demo.weather",
       0x039BE5,
       {{30031, "5.0", 12582912}, {30032, "5.1", 12845056}},
       {common[2]}},
      {3004, "Quick Chat", "com.demo.chat", 0x43A047, {{30041, "8.4.1", 73400320}}, common},
      {3005, "Photo Box", "com.demo.photo", 0x8E24AA, {{30051, "2.2", 31457280}}, {common[0], common[1]}},
  };
}

void MarketStore::SetAppsFolder(const std::string& folder) {
  std::lock_guard lock(mutex_);
  // Nothing is written here; a pad's file appears in the new folder when its list next changes.
  folder_ = folder;
}

std::vector<MarketApp> MarketStore::Apps(const std::string& search) const {
  const std::string wanted = Lower(search);
  std::lock_guard lock(mutex_);
  std::vector<MarketApp> found;
  for (const MarketApp& app : apps_)
    if (wanted.empty() || Lower(app.name).find(wanted) != std::string::npos ||
        Lower(app.package).find(wanted) != std::string::npos)
      found.push_back(app);
  return found;
}

std::optional<MarketApp> MarketStore::App(int64_t appId) const {
  std::lock_guard lock(mutex_);
  for (const MarketApp& app : apps_)
    if (app.appId == appId) return app;
  return std::nullopt;
}

std::optional<std::pair<MarketApp, MarketVersion>> MarketStore::Version(int64_t versionId) const {
  std::lock_guard lock(mutex_);
  for (const MarketApp& app : apps_)
    for (const MarketVersion& version : app.versions)
      if (version.versionId == versionId) return std::make_pair(app, version);
  return std::nullopt;
}

AppChoice MarketStore::Choice(int64_t userId, bool uploaded, int64_t appId) const {
  std::lock_guard lock(mutex_);
  // `uploaded` is part of the key because file ids and app ids may coincide. A missing entry
  // yields a default choice and is not stored.
  auto it = choices_.find({userId, uploaded, appId});
  return it == choices_.end() ? AppChoice{} : it->second;
}

void MarketStore::SetChoice(int64_t userId, bool uploaded, int64_t appId, const AppChoice& choice) {
  std::lock_guard lock(mutex_);
  choices_[{userId, uploaded, appId}] = choice;
}

void MarketStore::Install(int64_t padId, const std::string& padCode, const InstalledApp& app) {
  std::lock_guard lock(mutex_);
  auto& apps = installed_[padId];
  InstalledApp fresh = app;
  fresh.running = false;
  // The package identifies an app, so a reinstall replaces the entry in place and keeps its
  // position in the list.
  auto it = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& a) { return a.package == app.package; });
  if (it != apps.end())
    *it = fresh;
  else
    apps.push_back(fresh);
  WritePad(padCode, apps);
}

bool MarketStore::Apply(int64_t padId, const std::string& padCode, const std::string& verb,
                        const std::string& package) {
  std::lock_guard lock(mutex_);
  auto& apps = installed_[padId];
  auto it = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& a) { return a.package == package; });
  if (it == apps.end()) return false;
  // Only "start" sets the running flag; a verb other than "start" and "uninstall" clears it.
  if (verb == "uninstall")
    apps.erase(it);
  else
    it->running = verb == "start";
  WritePad(padCode, apps);
  return true;
}

std::vector<InstalledApp> MarketStore::Installed(int64_t padId) const {
  std::lock_guard lock(mutex_);
  auto it = installed_.find(padId);
  return it == installed_.end() ? std::vector<InstalledApp>{} : it->second;
}

// Runs with mutex_ already held by Install or Apply and must not lock it again, as std::mutex is
// not recursive. The whole list is rewritten, so removing the last app leaves an empty file.
void MarketStore::WritePad(const std::string& padCode, const std::vector<InstalledApp>& apps) const {
  if (folder_.empty() || !FileSafe(padCode)) return;
  std::string text;
  for (const InstalledApp& app : apps) {
    // Tabs and line ends would break the line format; names never need them.
    std::string name = app.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    // One line per app: state, package and name, as in "stopped", "com.demo.chat", "Quick Chat"
    // with tabs between.
    text += std::string(app.running ? "running" : "stopped") + "\t" + app.package + "\t" + name + "\n";
  }
  WriteAtomically(folder_ + "/" + padCode + ".apps", text);
}

}  // namespace zu::demo
