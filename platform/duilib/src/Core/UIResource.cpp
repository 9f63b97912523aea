/*
 * Reads skin resources by name from a folder or from a zip archive held in memory, and keeps the
 * table of language texts, which is loaded through the same reading. A name is first normalised;
 * an absolute one is read from disk whatever the source, and the current type sends the others to
 * the folder or the archive. Archives are opened completely before they are put in place, and
 * readers share ownership, so one can be replaced while another thread still reads from it. The
 * store and the text manager are single instances, each guarding its state with its own mutex.
 */
#include "duilib/Core/UIResource.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <minizip/unzip.h>
#include <pugixml.hpp>

#include "win/paths.h"

namespace DuiLib {

namespace {

// Only A to Z are changed, independent of the locale. The bytes of UTF-8 letters outside ASCII
// pass through, so such letters match only in their exact case.
std::string LowerAscii(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool ReadDiskFile(const std::string& path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  // An empty file still counts as read: inserting an empty buffer sets the failbit of ss, but its
  // string is simply empty. When the file cannot be opened, *out is left alone.
  ss << f.rdbuf();
  *out = ss.str();
  return true;
}

bool IsAbsolute(const std::wstring& p) { return !p.empty() && (p[0] == L'/'); }

// minizip reads the archive from memory through these callbacks.
struct MemStream {
  // Borrowed from the archive object, which has to outlive the stream.
  const std::string* data;
  // Never goes past the size of the data, since MemRead clamps and MemSeek refuses; the
  // subtraction in MemRead relies on this.
  size_t pos;
};
voidpf ZCALLBACK MemOpen(voidpf opaque, const char*, int) {
  return new MemStream{static_cast<const std::string*>(opaque), 0};
}
uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemStream*>(stream);
  // Near the end fewer bytes are returned than asked for: with 10 bytes of data and pos at 8, a
  // request for 4 yields 2.
  size_t n = std::min<size_t>(size, s->data->size() - s->pos);
  std::memcpy(buf, s->data->data() + s->pos, n);
  s->pos += n;
  return static_cast<uLong>(n);
}
uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
long ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<long>(static_cast<MemStream*>(stream)->pos); }
long ZCALLBACK MemSeek(voidpf, voidpf stream, uLong offset, int origin) {
  auto* s = static_cast<MemStream*>(stream);
  size_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? s->pos : s->data->size();
  size_t p = base + offset;
  // Standing exactly at the end is allowed, as seeking there and asking for the position is how
  // the size is found. A refused seek leaves the position as it was.
  if (p > s->data->size()) return -1;
  s->pos = p;
  return 0;
}
int ZCALLBACK MemClose(voidpf, voidpf stream) {
  delete static_cast<MemStream*>(stream);
  return 0;
}
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

}  // namespace

// An archive kept in memory with an index of its entries by lower-case name.
class CZipArchive {
 public:
  // The size comes from the archive's own header and the buffer is allocated before unpacking, so
  // it is bounded first. The bound also keeps the size within the int that unzReadCurrentFile
  // returns.
  static constexpr uLong kMaxEntrySize = 256ul * 1024 * 1024;
  explicit CZipArchive(std::string data) : m_data(std::move(data)) {}
  // Has to succeed once before Read is called. The callbacks receive the address of m_data, so the
  // bytes must stay in place and unchanged while the handle is open.
  bool Open() {
    zlib_filefunc_def ff{};
    ff.zopen_file = MemOpen;
    ff.zread_file = MemRead;
    ff.zwrite_file = MemWrite;
    ff.ztell_file = MemTell;
    ff.zseek_file = MemSeek;
    ff.zclose_file = MemClose;
    ff.zerror_file = MemError;
    ff.opaque = &m_data;
    m_unz = unzOpen2("memory", &ff);
    if (!m_unz) return false;
    for (int r = unzGoToFirstFile(m_unz); r == UNZ_OK; r = unzGoToNextFile(m_unz)) {
      char name[1024];
      unz_file_info info;
      if (unzGetCurrentFileInfo(m_unz, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) continue;
      std::string n(name);
      for (auto& c : n)
        if (c == '\\') c = '/';
      // The key is lower case with "/", the value is the name as stored, which unzLocateFile needs
      // later. "Other\Two.xml" is thus filed under "other/two.xml". Of entries that differ only in
      // case or separator, the last one wins.
      m_index[LowerAscii(n)] = name;
    }
    return true;
  }
  ~CZipArchive() {
    // Runs before the members are destroyed, so m_data is still there for the close.
    if (m_unz) unzClose(m_unz);
  }
  bool Read(const std::string& name, std::string* out) {
    // The handle has a single current entry. Locating, opening and reading must happen as one
    // step, or two threads would move it under each other.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_index.find(LowerAscii(name));
    if (it == m_index.end()) return false;
    // The 1 asks for a case-sensitive match, which is right because the index has already supplied
    // the stored spelling.
    if (unzLocateFile(m_unz, it->second.c_str(), 1) != UNZ_OK) return false;
    unz_file_info info;
    if (unzGetCurrentFileInfo(m_unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (info.uncompressed_size > kMaxEntrySize) return false;
    if (unzOpenCurrentFile(m_unz) != UNZ_OK) return false;
    out->resize(info.uncompressed_size);
    int n = info.uncompressed_size ? unzReadCurrentFile(m_unz, out->data(), static_cast<unsigned>(out->size())) : 0;
    unzCloseCurrentFile(m_unz);
    // An error gives a negative count and a damaged entry may give a short one; both fail here,
    // although *out has been resized by then.
    return n == static_cast<int>(out->size());
  }
  bool Has(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_index.count(LowerAscii(name)) > 0;
  }

 private:
  std::string m_data;
  unzFile m_unz = nullptr;
  std::mutex m_mutex;
  std::map<std::string, std::string> m_index;
};

CResourceStore& CResourceStore::Instance() {
  static CResourceStore store;
  return store;
}

CResourceStore::CResourceStore() = default;

void CResourceStore::SetType(int type) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_type = type;
}
int CResourceStore::GetType() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_type;
}

void CResourceStore::SetFolder(const std::wstring& path) {
  std::wstring p = path;
  for (auto& c : p)
    if (c == L'\\') c = L'/';
  // The closing slash lets Read join folder and name by plain concatenation. An empty folder stays
  // empty, which makes names relative to the working directory instead of the root.
  if (!p.empty() && p.back() != L'/') p += L'/';
  std::lock_guard<std::mutex> l(m_mutex);
  m_folder = p;
}

std::wstring CResourceStore::GetFolder() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_folder;
}

bool CResourceStore::SetZipFile(const std::wstring& path) {
  std::wstring p = Normalize(path);
  // A relative archive name is looked up in the folder, so the folder has to be set first.
  // GetFolder takes m_mutex itself and therefore has to be called before the lock below.
  if (!IsAbsolute(p)) p = GetFolder() + p;
  std::string resolved = ResolveOnDisk(WideToUtf8(p));
  std::string data;
  if (resolved.empty() || !ReadDiskFile(resolved, &data)) return false;
  auto zip = std::make_shared<CZipArchive>(std::move(data));
  // Until the new archive has opened, m_zip is not touched, so a failure leaves the previous one
  // in use.
  if (!zip->Open()) return false;
  std::lock_guard<std::mutex> l(m_mutex);
  m_zip = zip;
  return true;
}

bool CResourceStore::SetZipMemory(const void* data, size_t size) {
  // The bytes are copied, so the caller may release its buffer after the call.
  auto zip = std::make_shared<CZipArchive>(std::string(static_cast<const char*>(data), size));
  if (!zip->Open()) return false;
  std::lock_guard<std::mutex> l(m_mutex);
  m_zip = zip;
  return true;
}

// Turns ".\Sub//Inner.xml" into "Sub/Inner.xml". Only a leading "./" is dropped; ".." and a "."
// further in are kept.
std::wstring CResourceStore::Normalize(const std::wstring& name) {
  std::wstring p = name;
  for (auto& c : p)
    if (c == L'\\') c = L'/';
  while (p.size() > 1 && p[0] == L'.' && p[1] == L'/') p.erase(0, 2);
  std::wstring out;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == L'/' && !out.empty() && out.back() == L'/') continue;  // "a//b"
    out += p[i];
  }
  return out;
}

// Finds a path whose case may differ from the disk and returns the real spelling, or an empty
// string if a component is missing. The first stat settles the usual case without reading
// directories.
std::string CResourceStore::ResolveOnDisk(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return path;
  // Walk the components, matching each without case.
  std::string cur = path[0] == '/' ? "/" : "";
  size_t i = path[0] == '/' ? 1 : 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string comp = path.substr(i, j - i);
    // For the last component j is the length of the path, so i ends up one past it and the loop
    // stops.
    i = j + 1;
    if (comp.empty() || comp == ".") continue;
    std::string exact = cur + comp;
    // An exact name is preferred at each level; the directory is searched only if there is none,
    // and then the first match in directory order is taken.
    if (::stat(exact.c_str(), &st) == 0) {
      cur = exact + (j < path.size() ? "/" : "");
      continue;
    }
    DIR* d = ::opendir(cur.empty() ? "." : cur.c_str());
    if (!d) return {};
    std::string found;
    std::string want = LowerAscii(comp);
    while (dirent* e = ::readdir(d))
      if (LowerAscii(e->d_name) == want) {
        found = e->d_name;
        break;
      }
    ::closedir(d);
    if (found.empty()) return {};
    cur += found + (j < path.size() ? "/" : "");
  }
  return cur;
}

bool CResourceStore::Read(const std::wstring& name, std::string* out) const {
  std::wstring n = Normalize(name);
  if (n.empty()) return false;
  // A file of the program's own folders, named the platform's way ("C:\\...").
  if (n.size() > 2 && n[1] == L':' && n[2] == L'/') n = Utf8ToWide(zu::win::paths::ToLinux(WideToUtf8(n)));
  // Absolute names skip the type check, so files outside the skin can be read while an archive is
  // the source.
  if (IsAbsolute(n)) {
    std::string p = ResolveOnDisk(WideToUtf8(n));
    return !p.empty() && ReadDiskFile(p, out);
  }
  std::shared_ptr<CZipArchive> zip;
  std::wstring folder;
  int type;
  {
    // The settings are copied under the lock and the slow reading is done without it. The copied
    // pointer keeps the archive alive if another thread installs a new one meanwhile.
    std::lock_guard<std::mutex> l(m_mutex);
    zip = m_zip;
    folder = m_folder;
    type = m_type;
  }
  // Every type other than UILIB_FILE means the archive, and a name missing there is not looked for
  // in the folder.
  if (type != UILIB_FILE) return zip && zip->Read(WideToUtf8(n), out);
  std::string p = ResolveOnDisk(WideToUtf8(folder + n));
  return !p.empty() && ReadDiskFile(p, out);
}

bool CResourceStore::Exists(const std::wstring& name) const {
  std::string tmp;
  // Reads and unpacks the whole resource just to answer, so calling this before Read does the work
  // twice.
  return Read(name, &tmp);
}

CResourceManager* CResourceManager::GetInstance() {
  static CResourceManager mgr;
  return &mgr;
}

void CResourceManager::SetLanguage(LPCTSTR code) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_language = code;
}
CDuiString CResourceManager::GetLanguage() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_language;
}

bool CResourceManager::LoadLanguage(LPCTSTR path) {
  std::string data;
  if (!path || !CResourceStore::Instance().Read(path, &data)) return false;
  pugi::xml_document doc;
  if (!doc.load_buffer(data.data(), data.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
  // The table is built aside and swapped in at the end. A file that fails to load keeps the old
  // texts, and a good one replaces them all rather than adding to them.
  std::map<std::wstring, std::wstring> texts;
  for (auto node : doc.select_nodes("//*[@id]")) {
    pugi::xml_node e = node.node();
    // The value attribute goes before the text inside the element, even when the attribute is
    // empty.
    std::string value = e.attribute("value") ? e.attribute("value").value() : e.text().get();
    texts[Utf8ToWide(e.attribute("id").value())] = Utf8ToWide(value);
  }
  std::lock_guard<std::mutex> l(m_mutex);
  m_texts.swap(texts);
  return true;
}

void CResourceManager::ResetTextMap() {
  std::lock_guard<std::mutex> l(m_mutex);
  m_texts.clear();
}
void CResourceManager::AddText(LPCTSTR id, LPCTSTR text) {
  if (!id) return;
  std::lock_guard<std::mutex> l(m_mutex);
  // A null text is stored as an empty one, so the id still counts as known.
  m_texts[id] = text ? text : L"";
}

LPCTSTR CResourceManager::GetText(LPCTSTR id, LPCTSTR type) {
  if (!id || !*id) return nullptr;
  {
    std::lock_guard<std::mutex> l(m_mutex);
    auto it = m_texts.find(id);
    // Entries are never erased except by a reload, so the pointer stays valid
    // until the table changes.
    if (it != m_texts.end()) return it->second.c_str();
  }
  // The lock has been released by now, so QueryControlText may call back into this manager without
  // blocking on itself.
  return m_query ? m_query->QueryControlText(id, type) : nullptr;
}

// Returns a copy made under the lock, so the result outlives a reload, unlike the pointer from
// GetText. Unknown texts come back unchanged and m_query is not asked.
CDuiString CResourceManager::Translate(const CDuiString& text) {
  if (text.IsEmpty()) return text;
  std::lock_guard<std::mutex> l(m_mutex);
  auto it = m_texts.find(text.str());
  return it == m_texts.end() ? text : CDuiString(it->second);
}

}  // namespace DuiLib
