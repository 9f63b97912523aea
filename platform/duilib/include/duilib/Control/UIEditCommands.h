// Cut, copy, paste and select all of the kit's edits: the keys that ask for
// them, the system clipboard's text, and the edits' own context menu.
#pragma once

#include <functional>
#include <string>

#include "duilib/Core/UIControl.h"

namespace DuiLib {

enum class EditCommand { NoCommand, Cut, Copy, Paste, SelectAll };

// The command a key press asks for, with the modifiers held now: Ctrl+X, Ctrl+C,
// Ctrl+V, Ctrl+A, and the older Shift+Delete, Ctrl+Insert and Shift+Insert.
EditCommand EditCommandOfKey(TCHAR key);

// Unicode text of the system clipboard; empty when it holds none or is busy.
std::wstring ReadClipboardText(HWND owner);
// Replaces the clipboard's content with the text; false when it could not be opened.
bool WriteClipboardText(HWND owner, const std::wstring& text);

struct TEditCommandsAllowed {
  bool cut = false;
  bool copy = false;
  bool paste = false;
  bool selectAll = false;
};

// Names of the menu's entries.
inline constexpr const wchar_t* kEditMenuCut = L"edit_cut";
inline constexpr const wchar_t* kEditMenuCopy = L"edit_copy";
inline constexpr const wchar_t* kEditMenuPaste = L"edit_paste";
inline constexpr const wchar_t* kEditMenuSelectAll = L"edit_selectall";

// Opens the edit menu at a client point of the edit's window, the entries not
// allowed greyed. The chosen command reaches run only while the edit still has
// the focus of its window (it may be gone by the time the user chooses).
bool ShowEditMenu(CControlUI* edit, POINT client, const TEditCommandsAllowed& allowed,
                  std::function<void(EditCommand)> run);

}  // namespace DuiLib
