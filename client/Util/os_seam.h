// The few file, registry and profile services the foundation needs, kept
// behind one seam so they can move onto the Windows stand-in layer whole.
// Paths are the client's backslash paths; NativePath maps them onto Linux.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace util::os {

// Root of the machine's stand-in folders: $ZU_ROOT, else the user's data home.
std::string RootDir();
// The client's path on Linux (the stand-in layer's translation).
std::string NativePath(const std::string& path);

// Path of the running program; tests may place it elsewhere.
std::string ProgramFilePath();
void SetProgramFilePath(const std::string& path);

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool CreateDir(const std::string& path);  // one level; false when it exists or fails
bool RemoveFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Names of the entries of a folder (no "." and ".."); nullopt when it can't be listed.
std::optional<std::vector<std::string>> ListDir(const std::string& folder);
// Writes a whole file through a temp file that is flushed and renamed over it.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);
std::optional<std::string> ReadWholeFile(const std::string& path);
// Opens a file for writing (emptied, or appended to); one it creates is the user's alone (0600).
std::FILE* OpenPrivateFile(const std::string& path, bool append);

// Registry: a file-backed store, key and value names without case.
enum class Hive { CurrentUser, LocalMachine };
bool RegKeyExists(Hive hive, const std::string& key);
bool RegCreateKey(Hive hive, const std::string& key);
std::optional<std::string> RegGetString(Hive hive, const std::string& key, const std::string& value);
std::optional<std::uint32_t> RegGetDword(Hive hive, const std::string& key, const std::string& value);
bool RegSetString(Hive hive, const std::string& key, const std::string& value, const std::string& data);
bool RegSetDword(Hive hive, const std::string& key, const std::string& value, std::uint32_t data);
bool RegDeleteKeyTree(Hive hive, const std::string& key);

// Profile (INI) files with the Windows semantics: names without case, a
// missing file or key reads as the default, writing creates the file.
std::string IniGetString(const std::string& path, const std::string& section, const std::string& key,
                         const std::string& def);
int IniGetInt(const std::string& path, const std::string& section, const std::string& key, int def);
// A null value (nullopt) removes the key.
bool IniWrite(const std::string& path, const std::string& section, const std::string& key,
              const std::optional<std::string>& value);
std::vector<std::pair<std::string, std::string>> IniGetSection(const std::string& path, const std::string& section);

}  // namespace util::os
