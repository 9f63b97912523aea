// Skin resources (a folder or a zip archive, either path separator, names
// matched without case as on Windows) and the language tables.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "duilib/Core/UIDefine.h"
#include "duilib/Utils/UIString.h"

namespace DuiLib {

class CZipArchive;

class CResourceStore {
 public:
  static CResourceStore& Instance();

  void SetType(int type);
  int GetType() const;
  void SetFolder(const std::wstring& path);
  std::wstring GetFolder() const;
  // A zip file; a relative name is taken inside the resource folder.
  bool SetZipFile(const std::wstring& path);
  // A zip archive held in memory (copied).
  bool SetZipMemory(const void* data, size_t size);

  // Reads a resource. Absolute paths come from the disk; others from the
  // archive (zip types) or the resource folder (file type).
  bool Read(const std::wstring& name, std::string* out) const;
  bool Exists(const std::wstring& name) const;
  // "a\\b/c.xml" -> "a/b/c.xml" (no leading "./").
  static std::wstring Normalize(const std::wstring& name);
  // Finds an existing file matching path without case; empty when none.
  static std::string ResolveOnDisk(const std::string& path);

 private:
  CResourceStore();
  mutable std::mutex m_mutex;
  int m_type = UILIB_FILE;
  std::wstring m_folder;
  std::shared_ptr<CZipArchive> m_zip;
};

class CResourceManager {
 public:
  static CResourceManager* GetInstance();

  void SetLanguage(LPCTSTR code);
  CDuiString GetLanguage() const;
  // Loads a language table, e.g. "Language\\zh-CN.xml": elements with an "id"
  // and a "value" attribute (or text). Replaces the table in use.
  bool LoadLanguage(LPCTSTR path);
  void ResetTextMap();
  void AddText(LPCTSTR id, LPCTSTR text);
  // Text of an id; nullptr when the id is unknown to the table and the query hook.
  LPCTSTR GetText(LPCTSTR id, LPCTSTR type = nullptr);
  // Text for display: the table's text when the whole text is a known id.
  CDuiString Translate(const CDuiString& text);
  void SetTextQueryInterface(IQueryControlText* query) { m_query = query; }

 private:
  mutable std::mutex m_mutex;
  CDuiString m_language;
  std::map<std::wstring, std::wstring> m_texts;
  IQueryControlText* m_query = nullptr;
};

}  // namespace DuiLib
