// What a window test process sets up before its first window: the manual clock, the message window,
// the shipped skins and, where the skins' text ids are read, the language table; and the plain owner
// window the windows under test open over.
#pragma once

#include "win/types.h"

namespace uitest {

struct WindowTestSetup {
  const wchar_t* skinDir;        // the skins' folder, with its closing slash
  const char* pngDir = nullptr;  // where the cases' snapshots go (made when given)
  bool languageTable = true;     // the kit reads text ids through the client's language table
};

void StartWindowTests(const WindowTestSetup& setup);
void EndWindowTests();

class OwnerWindow {
 public:
  OwnerWindow(int width, int height);
  ~OwnerWindow();
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND hwnd = nullptr;
};

}  // namespace uitest
