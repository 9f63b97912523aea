// Path translation between the Windows-style paths the code uses and Linux.
//   "Z:\a\b"           <->  "/a/b"  (every absolute Linux path has this form)
//   "C:\x" (other drives) ->  <drives>/c/x
//   "...\zucorvaneprodata\rest" (the program's data folder, wherever the
//                             install folder is) ->  <data>/rest
//   "...\tempCef\rest" (the browser engine's folder beside the program)
//                                                 ->  <engine>/rest
//   relative "a\b"      ->  "a/b"
// Both separators are accepted. Every root below moves under $ZU_ROOT when
// that variable is set (tests and the demo); otherwise XDG folders are used:
//   data          $ZU_ROOT/data            | $XDG_DATA_HOME/ZuCorvanePro/data
//   engine        $ZU_ROOT/tempCef         | $XDG_DATA_HOME/ZuCorvanePro/tempCef
//   roaming app   $ZU_ROOT/appdata/roaming | $XDG_CONFIG_HOME
//   local app     $ZU_ROOT/appdata/local   | $XDG_DATA_HOME
//   temp          $ZU_ROOT/tmp             | $TMPDIR or /tmp
//   runtime       $ZU_ROOT/run             | $XDG_RUNTIME_DIR/zu or /tmp/zu-<uid>
//   registry      $ZU_ROOT/registry        | $XDG_CONFIG_HOME/ZuCorvanePro/registry
//   drives        $ZU_ROOT/drives          | $XDG_DATA_HOME/ZuCorvanePro/drives
#pragma once

#include <cstdio>
#include <string>

#include "win/api.h"

namespace zu::win::paths {

// Name of the data folder inside the install folder.
inline constexpr const char* kDataFolderName = "zucorvaneprodata";
// Name of the browser engine's folder (storage, log, bridge settings) beside the program.
inline constexpr const char* kEngineFolderName = "tempCef";

}  // namespace zu::win::paths

ZU_WIN_API_BEGIN

namespace zu::win::paths {

// Windows-style (either separator) to a Linux path, UTF-8. Pure text.
std::string ToLinux(const std::wstring& windowsPath);
std::string ToLinux(const std::string& windowsPathUtf8);
// Linux path to the Windows form ("Z:\..." for absolute paths).
std::wstring ToWindows(const std::string& linuxPath);
std::string ToWindowsUtf8(const std::string& linuxPath);

// ToLinux plus Windows name matching: existing components are found without
// regard to case ("System.ini" opens "system.ini"). Use for every file call.
std::string Resolve(const std::wstring& windowsPath);
std::string Resolve(const std::string& windowsPathUtf8);

// Linux folders (created on demand, no trailing slash).
std::string ProgramDir();
std::string DataDir();
std::string EngineDir();
std::string RoamingAppDataDir();
std::string LocalAppDataDir();
std::string TempDir();
std::string RuntimeDir();  // private to the user (0700)
std::string RegistryDir();
std::string DriveDir(char letter);

// mkdir -p; true when the folder exists afterwards.
bool MakeDirs(const std::string& linuxDir);

// fopen/_wfopen for Windows-style paths.
std::FILE* FOpen(const std::string& windowsPathUtf8, const char* mode);
std::FILE* FOpen(const std::wstring& windowsPath, const wchar_t* mode);

// Writes a whole file through a temporary file of its own, flushed and renamed
// over it; the file is left private to the user (0600). Temporaries that killed
// writers left beside it are removed.
bool WriteFileAtomic(const std::string& linuxPath, const std::string& content);

}  // namespace zu::win::paths

ZU_WIN_API_END
