// INI profile functions and the registry, as tables of cases.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "temp_root.h"
#include "win/files.h"
#include "win/ini.h"
#include "win/paths.h"
#include "win/registry.h"

namespace {

// A file that cannot be opened reads as an empty string. On Linux a text-mode stream changes no
// line ends, so the \r\n pairs stay visible to the comparisons.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The steps share one file and run in order: each read depends on what the earlier writes and
// deletes left there.
TEST(Ini, WindowsSemantics) {
  TempRoot root;
  const std::wstring dir = zu::win::paths::ToWindows(root.dir());
  const std::wstring file = dir + L"\\User\\System.ini";
  ASSERT_TRUE(CreateDirectoryW((dir + L"\\User").c_str(), nullptr));
  // Writes create the file and the section.
  EXPECT_TRUE(WritePrivateProfileStringW(L"System Settings", L"LoginType", L"2", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(L"System Settings", L"Name", L"  \"quoted\"  ", file.c_str()));
  // Without a file name the write must fail instead of going to some default file.
  EXPECT_FALSE(WritePrivateProfileStringA("HotKey", "key1", "-1", nullptr));
  // Spells the folder and file in another case than the wide path above. Both must reach the same
  // file, as the later ReadAll of /User/System.ini sees the changes made through either spelling.
  const std::string narrowFile = zu::win::paths::ToWindowsUtf8(root.dir()) + "\\user\\SYSTEM.INI";
  EXPECT_TRUE(WritePrivateProfileStringA("HotKey", "key1", "-1", narrowFile.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("HotKey", "key2", "12abc", narrowFile.c_str()));

  struct IntCase {
    const wchar_t* app;
    const wchar_t* key;
    int def;
    int want;
  } ints[] = {
      {L"system settings", L"logintype", -1, 2},  // sections and keys without case
      {L"HotKey", L"key1", 0, -1},
      {L"HotKey", L"key2", 0, 12},  // leading digits only
      {L"HotKey", L"missing", -1, -1},
      {L"Nope", L"key1", 7, 7},
  };
  // The function returns an unsigned value, so the cast brings a stored or default -1 back as -1
  // before the comparison.
  for (const auto& c : ints)
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(c.app, c.key, c.def, file.c_str())), c.want) << c.key;

  wchar_t buf[64];
  struct StrCase {
    const wchar_t* app;
    const wchar_t* key;
    const wchar_t* def;
    // Counted in characters with the terminator: size 4 leaves room for "quo", and size 1 only for
    // the terminator, so the stored "2" comes back as an empty text.
    DWORD size;
    std::wstring want;
  } strs[] = {
      {L"System Settings", L"Name", L"x", 64, L"quoted"},  // trimmed, quotes dropped
      {L"System Settings", L"Missing", L"dflt  ", 64, L"dflt"},
      {L"System Settings", L"Missing", nullptr, 64, L""},
      {L"System Settings", L"LoginType", L"", 1, L""},
      {L"System Settings", L"Name", L"", 4, L"quo"},  // truncated to the buffer
  };
  for (const auto& c : strs) {
    GetPrivateProfileStringW(c.app, c.key, c.def, buf, c.size, file.c_str());
    EXPECT_EQ(std::wstring(buf), c.want) << c.key;
  }
  // Section read, key delete, section delete.
  char sect[64];
  // The returned length counts the terminator of each entry but not the extra one that closes the
  // list: 8 for "key1=-1" and 11 for "key2=12abc" give 19.
  const DWORD n = GetPrivateProfileSectionA("hotkey", sect, sizeof(sect), narrowFile.c_str());
  // Both strings are built with a length, since a plain C string would end at the first embedded
  // null and hide key2.
  EXPECT_EQ(std::string(sect, n), std::string("key1=-1\0key2=12abc\0", 19));
  // A null value deletes the key, here found under another case; the read that follows then falls
  // back to its default 5.
  EXPECT_TRUE(WritePrivateProfileStringA("HotKey", "KEY1", nullptr, narrowFile.c_str()));
  EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("HotKey", "key1", 5, narrowFile.c_str())), 5);
  // A null key removes the section with all its keys, so the file check below finds only [HotKey].
  EXPECT_TRUE(WritePrivateProfileStringW(L"System Settings", nullptr, nullptr, file.c_str()));
  EXPECT_EQ(ReadAll(root.dir() + "/User/System.ini"), "[HotKey]\r\nkey2=12abc\r\n");
  // A replaced value stays in place; a file in a missing folder cannot be written.
  EXPECT_TRUE(WritePrivateProfileStringW(L"HotKey", L"Key2", L"3", file.c_str()));
  // The line takes the spelling of the latest write: key2 is matched without case, then stored as
  // Key2.
  EXPECT_EQ(ReadAll(root.dir() + "/User/System.ini"), "[HotKey]\r\nKey2=3\r\n");
  EXPECT_FALSE(WritePrivateProfileStringW(L"a", L"b", L"c", (dir + L"\\nofolder\\x.ini").c_str()));
}

TEST(Registry, EmptyValuesReadBackEmpty) {
  TempRoot root;
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\ZuCorvanePro", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr),
            ERROR_SUCCESS);
  // Both rounds use the same value name, so the second also shows that a write replaces the type
  // of an existing value.
  for (DWORD type : {static_cast<DWORD>(REG_BINARY), static_cast<DWORD>(REG_SZ)}) {
    ASSERT_EQ(RegSetValueExW(k, L"Empty", 0, type, nullptr, 0), ERROR_SUCCESS) << type;
    BYTE buf[16] = {0x55};
    // The size is the buffer's capacity going in and the value's byte count coming out, so it has
    // to be set afresh for each query.
    DWORD got = 0, size = sizeof(buf);
    EXPECT_EQ(RegQueryValueExW(k, L"Empty", nullptr, &got, buf, &size), ERROR_SUCCESS) << type;
    EXPECT_EQ(got, type);
    EXPECT_EQ(size, type == REG_SZ ? sizeof(wchar_t) : 0u);  // a text keeps its terminator
  }
  RegCloseKey(k);
}

TEST(Registry, CaseInsensitiveKeysTypesAndNotFound) {
  TempRoot root;
  HKEY k = nullptr;
  // Opening must not create the key; otherwise the creation below could not report
  // REG_CREATED_NEW_KEY.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\ZuCorvanePro\\Flags", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  DWORD disp = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\ZuCorvanePro\\Flags", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &k, &disp),
            ERROR_SUCCESS);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  const wchar_t zero[] = L"0";
  // For text the byte count includes the terminator: "0" is stored as two wchar_t, the size that
  // the wide queries below expect.
  EXPECT_EQ(RegSetValueExW(k, L"InstallWay", 0, REG_SZ, reinterpret_cast<const BYTE*>(zero), sizeof(zero)),
            ERROR_SUCCESS);
  RegCloseKey(k);
  HKEY parent = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"software", 0, KEY_READ, &parent), ERROR_SUCCESS);
  // Reaches the existing key through a parent handle and in lower case; the disposition proves
  // that no second key appeared beside it.
  ASSERT_EQ(RegCreateKeyExW(parent, L"zucorvanepro", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  const DWORD one = 1;
  // This value belongs to the parent of Flags, so it is read back further down through a handle to
  // ZuCorvanePro.
  EXPECT_EQ(RegSetValueExW(k, L"login_type", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  RegCloseKey(k);
  RegCloseKey(parent);

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\zuCorvanePro\\FLAGS", 0, KEY_READ, &k), ERROR_SUCCESS);
  struct Case {
    const char* name;
    bool wide;
    // Both sizes are in bytes. With a 1-byte buffer the query gives ERROR_MORE_DATA but still
    // reports the type and the full size needed; the narrow query counts one byte per character,
    // so "0" takes 2.
    DWORD bufSize;
    LONG want;
    DWORD wantType;
    DWORD wantSize;
  } cases[] = {
      {"installway", true, 64 * sizeof(wchar_t), ERROR_SUCCESS, REG_SZ, 2 * sizeof(wchar_t)},
      {"INSTALLWAY", false, 64, ERROR_SUCCESS, REG_SZ, 2},
      {"InstallWay", true, 1, ERROR_MORE_DATA, REG_SZ, 2 * sizeof(wchar_t)},
      {"isNewClient", true, 64, ERROR_FILE_NOT_FOUND, 0, 64},
  };
  for (const auto& c : cases) {
    BYTE buf[512] = {};
    DWORD type = 0, size = c.bufSize;
    // Widens the name char by char, which is right only for ASCII names such as those in the
    // table.
    const std::wstring wname(c.name, c.name + std::strlen(c.name));
    const LONG r = c.wide ? RegQueryValueExW(k, wname.c_str(), nullptr, &type, buf, &size)
                          : RegQueryValueExA(k, c.name, nullptr, &type, buf, &size);
    EXPECT_EQ(r, c.want) << c.name;
    // Type and size are compared only when the value was found, with or without room for its data.
    if (r == ERROR_SUCCESS || r == ERROR_MORE_DATA) {
      EXPECT_EQ(type, c.wantType) << c.name;
      EXPECT_EQ(size, c.wantSize) << c.name;
    }
    if (r == ERROR_SUCCESS && c.wide) {
      EXPECT_EQ(std::wstring(reinterpret_cast<wchar_t*>(buf)), L"0");
    }
    if (r == ERROR_SUCCESS && !c.wide) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), "0");
    }
  }
  RegCloseKey(k);
  DWORD value = 0, size = sizeof(value), type = 0;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\ZuCorvanePro", 0, KEY_READ, &k), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(k, L"LOGIN_TYPE", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  // A key with sub-keys is not deleted; values and empty keys are.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\ZuCorvanePro"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(k, L"login_type"), ERROR_SUCCESS);
  // The second delete shows that the first really removed the value, and that a missing one is
  // reported as an error.
  EXPECT_EQ(RegDeleteValueW(k, L"login_type"), ERROR_FILE_NOT_FOUND);
  // Flags still holds InstallWay but has no sub-keys, so it can go; the name is relative to the
  // open handle k.
  EXPECT_EQ(RegDeleteKeyW(k, L"flags"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(k, L"Flags", 0, KEY_READ, &parent), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
  // A closed handle must be refused, so k may not be used again until another open fills it.
  EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
  // HKLM is its own hive; standard keys exist from the start.
  EXPECT_EQ(
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\windows\\CurrentVersion\\Uninstall", 0, KEY_READ, &k),
      ERROR_SUCCESS);
  RegCloseKey(k);
  // The key of this name was made under HKEY_CURRENT_USER and must not show up here.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ZuCorvanePro", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
}

}  // namespace
