#include "duilib/Control/UIEditCommands.h"

#include <cstring>
#include <cwchar>
#include <utility>

#include "duilib/Core/UIManager.h"
#include "duilib/Window/UIMenu.h"
#include "win/clipboard.h"
#include "win/input.h"
#include "win/window.h"

namespace DuiLib {

EditCommand EditCommandOfKey(TCHAR key) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  if (GetKeyState(VK_MENU) < 0) return EditCommand::NoCommand;
  if (ctrl && !shift) {
    switch (key) {
      case 'X': return EditCommand::Cut;
      case 'C':
      case VK_INSERT: return EditCommand::Copy;
      case 'V': return EditCommand::Paste;
      case 'A': return EditCommand::SelectAll;
      default: return EditCommand::NoCommand;
    }
  }
  if (shift && !ctrl) {
    if (key == VK_DELETE) return EditCommand::Cut;
    if (key == VK_INSERT) return EditCommand::Paste;
  }
  return EditCommand::NoCommand;
}

std::wstring ReadClipboardText(HWND owner) {
  if (!::OpenClipboard(owner)) return {};
  std::wstring text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      const size_t room = ::GlobalSize(data) / sizeof(wchar_t);
      text.assign(chars, wcsnlen(chars, room));
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

bool WriteClipboardText(HWND owner, const std::wstring& text) {
  if (!::OpenClipboard(owner)) return false;
  bool ok = false;
  if (::EmptyClipboard()) {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      if (void* to = ::GlobalLock(memory)) {
        std::memcpy(to, text.c_str(), bytes);
        ::GlobalUnlock(memory);
        ok = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
      }
      if (!ok) ::GlobalFree(memory);  // still ours when the clipboard did not take it
    }
  }
  ::CloseClipboard();
  return ok;
}

namespace {

std::wstring MenuXml(const TEditCommandsAllowed& allowed) {
  struct Entry {
    const wchar_t* name;
    const wchar_t* text;
    bool enabled;
  };
  const Entry entries[] = {{kEditMenuCut, L"剪切", allowed.cut},
                           {kEditMenuCopy, L"复制", allowed.copy},
                           {kEditMenuPaste, L"粘贴", allowed.paste},
                           {kEditMenuSelectAll, L"全选", allowed.selectAll}};
  std::wstring xml =
      L"<Window><Menu bkcolor=\"#FFFFFFFF\" bordersize=\"1\" bordercolor=\"#FFD9D9D9\" inset=\"1,2,1,2\" "
      L"itemhotbkcolor=\"#FFE8F0FE\">";
  for (const Entry& e : entries) {
    xml += L"<MenuElement name=\"";
    xml += e.name;
    xml += L"\" text=\"";
    xml += e.text;
    xml += L"\" height=\"26\" width=\"110\" enabled=\"";
    xml += e.enabled ? L"true" : L"false";
    xml += L"\" />";
  }
  return xml + L"</Menu></Window>";
}

EditCommand CommandNamed(const CDuiString& name) {
  if (name == kEditMenuCut) return EditCommand::Cut;
  if (name == kEditMenuCopy) return EditCommand::Copy;
  if (name == kEditMenuPaste) return EditCommand::Paste;
  if (name == kEditMenuSelectAll) return EditCommand::SelectAll;
  return EditCommand::NoCommand;
}

}  // namespace

bool ShowEditMenu(CControlUI* edit, POINT client, const TEditCommandsAllowed& allowed,
                  std::function<void(EditCommand)> run) {
  CPaintManagerUI* manager = edit ? edit->GetManager() : nullptr;
  if (!manager || !manager->GetPaintWindow()) return false;
  POINT screen = client;
  ::ClientToScreen(manager->GetPaintWindow(), &screen);
  auto onCommand = [manager, edit, run = std::move(run)](const CDuiString& name) {
    if (!CPaintManagerUI::IsAlive(manager) || manager->GetFocus() != edit) return;
    const EditCommand command = CommandNamed(name);
    if (command != EditCommand::NoCommand) run(command);
  };
  return CMenuWnd::CreateMenu(MenuXml(allowed).c_str(), screen, manager, std::move(onCommand)) != nullptr;
}

}  // namespace DuiLib
