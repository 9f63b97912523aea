#include "duilib/Window/UIFileDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "duilib/UIlib.h"
#include "win/paths.h"
#include "win/utf.h"

namespace DuiLib {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kSkin =
    L"<Window size=\"620,440\" caption=\"0,0,0,30\">"
    L"<VerticalLayout bkcolor=\"#FFF4F5F7\" inset=\"12,0,12,12\" childpadding=\"8\">"
    L"<Label name=\"title_label\" height=\"30\" textcolor=\"#FF222222\" />"
    L"<Label name=\"folder_label\" height=\"22\" textcolor=\"#FF555555\" endellipsis=\"true\" />"
    L"<HorizontalLayout childpadding=\"8\">"
    L"<VerticalLayout name=\"folder_list\" width=\"200\" bkcolor=\"#FFFFFFFF\" vscrollbar=\"true\" />"
    L"<VerticalLayout name=\"file_list\" bkcolor=\"#FFFFFFFF\" vscrollbar=\"true\" />"
    L"</HorizontalLayout>"
    L"<Label name=\"error_label\" height=\"20\" textcolor=\"#FFCC2222\" />"
    L"<HorizontalLayout height=\"28\" childpadding=\"8\">"
    L"<Edit name=\"name_edit\" bkcolor=\"#FFFFFFFF\" bordersize=\"1\" bordercolor=\"#FFAAAAAA\" />"
    L"<Combo name=\"filter_combo\" width=\"170\" bkcolor=\"#FFFFFFFF\" bordersize=\"1\" "
    L"bordercolor=\"#FFAAAAAA\" textpadding=\"4,0,4,0\" />"
    L"</HorizontalLayout>"
    L"<HorizontalLayout height=\"30\" childpadding=\"8\">"
    L"<Control />"
    L"<Button name=\"open_btn\" text=\"Open\" width=\"90\" bkcolor=\"#FF2D7BE5\" textcolor=\"#FFFFFFFF\" "
    L"hotbkcolor=\"#FF4A90F0\" />"
    L"<Button name=\"cancel_btn\" text=\"Cancel\" width=\"90\" bkcolor=\"#FFDDDDDD\" hotbkcolor=\"#FFE8E8E8\" />"
    L"</HorizontalLayout>"
    L"</VerticalLayout></Window>";

std::wstring Lower(std::wstring s) {
  std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return s;
}

std::wstring Wide(const std::string& s) { return zu::win::utf::Utf8ToWide(s); }
std::string Utf8(const std::wstring& s) { return zu::win::utf::WideToUtf8(s); }

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// A typed path: absolute in either form, else a name in the current folder.
fs::path TypedPath(const fs::path& folder, const std::wstring& typed) {
  if (typed.empty()) return folder;
  if (typed[0] == L'/') return fs::path(Utf8(typed)).lexically_normal();
  const bool drive = typed.size() >= 2 && typed[1] == L':';
  if (drive || typed[0] == L'\\') return fs::path(zu::win::paths::Resolve(typed)).lexically_normal();
  return (folder / Utf8(typed)).lexically_normal();
}

// The names in the name field: several in quotes ("a.apk" "b.apk"), or the whole text as one.
std::vector<std::wstring> TypedNames(const std::wstring& text) {
  std::vector<std::wstring> names;
  if (text.find(L'"') == std::wstring::npos) {
    const size_t first = text.find_first_not_of(L' ');
    if (first != std::wstring::npos) names.push_back(text.substr(first, text.find_last_not_of(L' ') - first + 1));
    return names;
  }
  size_t at = 0;
  while ((at = text.find(L'"', at)) != std::wstring::npos) {
    const size_t end = text.find(L'"', at + 1);
    if (end == std::wstring::npos) break;
    if (end > at + 1) names.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

fs::path StartFolder(const std::wstring& initialDir) {
  if (!initialDir.empty()) {
    const fs::path asked = TypedPath(fs::path("/"), initialDir);
    if (IsFolder(asked)) return asked;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && IsFolder(home)) return fs::path(home).lexically_normal();
  return fs::path("/");
}

class CFileDialogWnd : public WindowImplBase {
 public:
  explicit CFileDialogWnd(const zu::win::FileDialogRequest& request)
      : m_request(request), m_folder(StartFolder(request.initialDir)), m_filter(request.filterIndex) {}

  std::optional<std::vector<std::wstring>> Result() const { return m_result; }

  LPCTSTR GetWindowClassName() const override { return L"ZuFileOpenDialog"; }
  CDuiString GetSkinFile() override { return kSkin; }

  void InitWindow() override {
    SetText(L"title_label", m_request.title.empty() ? L"Open" : m_request.title);
    if (auto* combo = dynamic_cast<CComboUI*>(m_pm.FindControl(L"filter_combo"))) {
      for (const auto& filter : m_request.filters) {
        auto* item = new CListLabelElementUI;
        item->SetText(filter.first.c_str());
        combo->Add(item);
      }
      if (m_request.filters.empty())
        combo->SetVisible(false);
      else
        combo->SelectItem(m_filter, false, false);
    }
    Fill();
    // A path can be typed at once.
    if (CControlUI* edit = m_pm.FindControl(L"name_edit")) m_pm.SetFocus(edit);
  }

  void Notify(TNotifyUI& msg) override {
    CControlUI* sender = msg.pSender;
    if (sender == nullptr) return WindowImplBase::Notify(msg);
    const std::wstring name = sender->GetName().GetData();
    if (msg.sType == DUI_MSGTYPE_CLICK) {
      if (name == L"open_btn") return Accept();
      if (name == L"cancel_btn") return Close(IDCANCEL);
      if (name.rfind(L"folder:", 0) == 0) return Enter(m_folder / Utf8(sender->GetUserData().GetData()));
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name.rfind(L"file:", 0) == 0) {
      return ShowChosenNames(static_cast<COptionUI*>(sender));
    } else if (msg.sType == DUI_MSGTYPE_RETURN && name == L"name_edit") {
      return Accept();
    } else if (msg.sType == DUI_MSGTYPE_ITEMSELECT && name == L"filter_combo") {
      m_filter = static_cast<CComboUI*>(sender)->GetCurSel();
      return Fill();
    }
    WindowImplBase::Notify(msg);
  }

  LRESULT ResponseDefaultKeyEvent(WPARAM key) override {
    if (key != VK_ESCAPE) return FALSE;
    Close(IDCANCEL);
    return TRUE;
  }

 private:
  void SetText(LPCTSTR control, const std::wstring& text) {
    if (CControlUI* c = m_pm.FindControl(control)) c->SetText(text.c_str());
  }

  bool Shown(const std::wstring& fileName) const {
    if (m_request.filters.empty()) return true;
    return zu::win::FileNameMatches(m_request.filters[static_cast<size_t>(m_filter)].second, fileName);
  }

  void Enter(const fs::path& folder) {
    if (!IsFolder(folder)) return SetText(L"error_label", L"The folder cannot be opened.");
    m_folder = folder.lexically_normal();
    if (m_folder.has_relative_path() && !m_folder.has_filename()) m_folder = m_folder.parent_path();
    SetText(L"name_edit", L"");
    m_chosen.clear();
    m_chosenText.clear();
    Fill();
  }

  // The rows of the current folder: its folders (".." first), then its files of the filter.
  void Fill() {
    SetText(L"folder_label", Wide(m_folder.string()));
    SetText(L"error_label", L"");
    std::vector<std::wstring> folders, files;
    std::error_code ec;
    for (fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::wstring entry = Wide(it->path().filename().string());
      if (entry.empty() || entry[0] == L'.') continue;
      if (IsFolder(it->path()))
        folders.push_back(entry);
      else if (IsFile(it->path()) && Shown(entry))
        files.push_back(entry);
    }
    auto byName = [](const std::wstring& a, const std::wstring& b) { return Lower(a) < Lower(b); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    if (m_folder.has_relative_path()) folders.insert(folders.begin(), L"..");

    auto* folderList = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"folder_list"));
    auto* fileList = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"file_list"));
    if (folderList == nullptr || fileList == nullptr) return;
    folderList->RemoveAll();
    fileList->RemoveAll();
    for (const std::wstring& folder : folders) {
      auto* row = new CButtonUI;
      row->SetName((L"folder:" + folder).c_str());
      row->SetUserData(folder.c_str());
      row->SetText((L"[" + folder + L"]").c_str());
      row->SetAttribute(L"height", L"24");
      row->SetAttribute(L"align", L"left");
      row->SetAttribute(L"textpadding", L"6,0,6,0");
      row->SetAttribute(L"hotbkcolor", L"#FFE6F0FC");
      folderList->Add(row);
    }
    for (const std::wstring& file : files) {
      auto* row = new COptionUI;
      row->SetName((L"file:" + file).c_str());
      row->SetUserData(file.c_str());
      row->SetText(file.c_str());
      if (!m_request.multiSelect) row->SetGroup(L"files");
      row->SetAttribute(L"height", L"24");
      row->SetAttribute(L"align", L"left");
      row->SetAttribute(L"textpadding", L"6,0,6,0");
      row->SetAttribute(L"hotbkcolor", L"#FFE6F0FC");
      row->SetAttribute(L"selectedbkcolor", L"#FFB9D7FA");
      fileList->Add(row);
    }
  }

  // The name field shows the chosen rows: one name as it is, several each in quotes.
  void ShowChosenNames(COptionUI* changed) {
    auto* fileList = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"file_list"));
    if (fileList == nullptr) return;
    std::vector<std::wstring> chosen;
    for (int i = 0; i < fileList->GetCount(); ++i) {
      auto* row = dynamic_cast<COptionUI*>(fileList->GetItemAt(i));
      if (row != nullptr && row->IsSelected()) chosen.emplace_back(row->GetUserData().GetData());
    }
    if (!m_request.multiSelect && changed->IsSelected()) chosen = {changed->GetUserData().GetData()};
    std::wstring text;
    if (chosen.size() == 1) {
      text = chosen[0];
    } else {
      for (const std::wstring& name : chosen) text += (text.empty() ? L"\"" : L" \"") + name + L"\"";
    }
    // The rows stay what is chosen while the field shows them: names may hold quotes themselves.
    m_chosen = chosen;
    m_chosenText = text;
    SetText(L"name_edit", text);
    SetText(L"error_label", L"");
  }

  // Open, or Enter in the name field: a folder typed alone is opened; files end the dialog once
  // they are what it may hand back.
  void Accept() {
    CControlUI* edit = m_pm.FindControl(L"name_edit");
    const std::wstring typed = edit ? edit->GetText().GetData() : L"";
    std::vector<std::wstring> names;
    std::error_code ec;  // a typed text longer than a name may be cannot throw out of the dialog
    if (!m_chosen.empty() && typed == m_chosenText)
      names = m_chosen;
    else if (fs::exists(TypedPath(m_folder, typed), ec))
      names = {typed};  // one name, whatever it holds
    else
      names = TypedNames(typed);
    if (names.empty()) return SetText(L"error_label", L"Choose a file.");
    std::vector<fs::path> paths;
    for (const std::wstring& name : names) paths.push_back(TypedPath(m_folder, name));
    if (paths.size() == 1 && IsFolder(paths[0])) return Enter(paths[0]);
    if (paths.size() > 1 && !m_request.multiSelect) return SetText(L"error_label", L"Choose one file.");
    for (const fs::path& path : paths) {
      const std::wstring shown = Wide(path.filename().string());
      if (path.parent_path() != paths[0].parent_path())
        return SetText(L"error_label", L"The files must be in one folder.");
      // The answer is in the layer's form, where a backslash parts names.
      if (shown.find(L'\\') != std::wstring::npos) return SetText(L"error_label", shown + L" cannot be opened here.");
      if (m_request.fileMustExist && !IsFile(path)) return SetText(L"error_label", shown + L" does not exist.");
      if (!Shown(shown)) return SetText(L"error_label", shown + L" is not of the chosen type.");
    }
    std::vector<std::wstring> result;
    for (const fs::path& path : paths) result.push_back(zu::win::paths::ToWindows(path.string()));
    m_result = std::move(result);
    Close(IDOK);
  }

  zu::win::FileDialogRequest m_request;
  fs::path m_folder;
  int m_filter = 0;
  std::optional<std::vector<std::wstring>> m_result;
  std::vector<std::wstring> m_chosen;
  std::wstring m_chosenText;
};

}  // namespace

std::optional<std::vector<std::wstring>> RunFileDialog(const zu::win::FileDialogRequest& request) {
  CFileDialogWnd dialog(request);
  HWND owner = request.owner != nullptr && ::IsWindow(request.owner) ? request.owner : nullptr;
  if (dialog.Create(owner, request.title.empty() ? L"Open" : request.title.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, 0, 620,
                    440) == nullptr)
    return std::nullopt;
  dialog.CenterWindow();
  dialog.ShowModal();
  return dialog.Result();
}

void InstallFileDialog() { zu::win::SetFileDialogWindow(RunFileDialog); }

}  // namespace DuiLib
