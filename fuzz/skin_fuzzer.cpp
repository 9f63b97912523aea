// The skin loader: the input is a skin's XML text, built into a control tree under a paint manager
// that then owns and frees it. Includes and images resolve inside an empty private folder.
#include <string>

#include "duilib/UIlib.h"
#include "fuzz_env.h"
#include "win/paths.h"
#include "win/utf.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::wstring skins = zu::win::paths::ToWindows(zu::fuzz::PrivateRoot()) + L"\\";
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(skins.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = zu::fuzz::Text(data, size);
  if (text.empty() || text[0] != '<') text.insert(0, "<");  // markup, never a file name
  const std::wstring xml = zu::win::utf::Utf8ToWide(text);
  DuiLib::CPaintManagerUI manager;
  DuiLib::CDialogBuilder builder;
  if (DuiLib::CControlUI* root = builder.Create(xml.c_str(), nullptr, nullptr, &manager)) manager.AttachDialog(root);
  return 0;
}
