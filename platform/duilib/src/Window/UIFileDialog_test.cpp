// The open-file dialog's window, chosen in like a person would, and its answer through the layer.
#include "duilib/Window/UIFileDialog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "duilib/testing/Driver.h"
#include "win/paths.h"
#include "win/windows.h"

using DuiLib::testing::Driver;
namespace fs = std::filesystem;

namespace {

std::wstring W(const std::string& s) { return std::wstring(s.begin(), s.end()); }
std::wstring Win(const fs::path& p) { return zu::win::paths::ToWindows(p.string()); }

class FileDialogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("zu-file-dialog-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "apps" / "inner");
    fs::create_directories(root / ".hidden");
    for (const char* name :
         {"apps/a.apk", "apps/B.APK", "apps/notes.txt", "top.apk", "say \"hi\".apk", "back\\slash.apk"})
      std::ofstream(root / name) << "x";
    DuiLib::testing::AllowUnansweredModals(false);
  }
  void TearDown() override {
    DuiLib::testing::ClearModalAnswers();
    zu::win::SetFileDialogWindow(nullptr);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  zu::win::FileDialogRequest Request(bool multi) const {
    zu::win::FileDialogRequest request;
    request.title = L"Pick";
    request.initialDir = Win(root);
    request.multiSelect = multi;
    request.fileMustExist = true;
    request.filters = {{L"Apps", L"*.apk"}, {L"All", L"*.*"}};
    return request;
  }

  // Runs the dialog with `drive` acting in it; what it hands back.
  std::optional<std::vector<std::wstring>> Run(const zu::win::FileDialogRequest& request,
                                               std::function<void(Driver&)> drive) {
    DuiLib::testing::DriveNextModal([&](HWND hwnd) {
      Driver d(hwnd);
      drive(d);
    });
    return DuiLib::RunFileDialog(request);
  }

  static std::wstring Text(Driver& d, LPCTSTR name) {
    DuiLib::CControlUI* c = d.Find(name);
    return c ? std::wstring(c->GetText().GetData()) : L"<missing>";
  }

  fs::path root;
};

TEST_F(FileDialogWindow, FoldersOpenAndFilesOfTheFilterAreChosen) {
  auto chosen = Run(Request(true), [&](Driver& d) {
    EXPECT_EQ(Text(d, L"title_label"), L"Pick");
    EXPECT_EQ(Text(d, L"folder_label"), W(root.string()));
    // Hidden folders stay out of the list; files outside the filter too.
    EXPECT_NE(d.Find(L"folder:apps"), nullptr);
    EXPECT_EQ(d.Find(L"folder:.hidden"), nullptr);
    EXPECT_NE(d.Find(L"file:top.apk"), nullptr);
    ASSERT_TRUE(d.Click(L"folder:apps"));
    EXPECT_EQ(Text(d, L"folder_label"), W((root / "apps").string()));
    EXPECT_NE(d.Find(L"folder:.."), nullptr);
    EXPECT_NE(d.Find(L"folder:inner"), nullptr);
    EXPECT_EQ(d.Find(L"file:notes.txt"), nullptr);
    // The other filter shows every file.
    ASSERT_TRUE(d.Select(L"filter_combo", 1));
    EXPECT_NE(d.Find(L"file:notes.txt"), nullptr);
    ASSERT_TRUE(d.Select(L"filter_combo", 0));
    ASSERT_TRUE(d.Click(L"file:a.apk"));
    ASSERT_TRUE(d.Click(L"file:B.APK"));
    EXPECT_EQ(Text(d, L"name_edit"), L"\"a.apk\" \"B.APK\"");
    // A second click takes a file back out.
    ASSERT_TRUE(d.Click(L"file:a.apk"));
    EXPECT_EQ(Text(d, L"name_edit"), L"B.APK");
    ASSERT_TRUE(d.Click(L"file:a.apk"));
    ASSERT_TRUE(d.Click(L"open_btn"));
  });
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, (std::vector<std::wstring>{Win(root / "apps" / "a.apk"), Win(root / "apps" / "B.APK")}));
  // Names that hold quotes themselves, chosen by their rows.
  chosen = Run(Request(true), [&](Driver& d) {
    ASSERT_TRUE(d.Click(L"file:say \"hi\".apk"));
    ASSERT_TRUE(d.Click(L"file:top.apk"));
    ASSERT_TRUE(d.Click(L"open_btn"));
  });
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, (std::vector<std::wstring>{Win(root / "say \"hi\".apk"), Win(root / "top.apk")}));
}

TEST_F(FileDialogWindow, OneFileDialogKeepsOneChoice) {
  auto chosen = Run(Request(false), [&](Driver& d) {
    ASSERT_TRUE(d.Click(L"folder:apps"));
    ASSERT_TRUE(d.Click(L"file:a.apk"));
    ASSERT_TRUE(d.Click(L"file:B.APK"));
    EXPECT_EQ(Text(d, L"name_edit"), L"B.APK");
    ASSERT_TRUE(d.Click(L"open_btn"));
  });
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, std::vector<std::wstring>{Win(root / "apps" / "B.APK")});
}

TEST_F(FileDialogWindow, TypedNamesAndPathsAreCheckedBeforeTheDialogEnds) {
  struct Case {
    const char* what;
    std::wstring typed;
    bool multi;
    std::wstring error;  // empty: the dialog ends with the file
  } cases[] = {
      {"a missing file", L"gone.apk", true, L"gone.apk does not exist."},
      {"outside the filter", L"apps/notes.txt", true, L"notes.txt is not of the chosen type."},
      {"two names where one may be chosen", L"\"top.apk\" \"apps/a.apk\"", false, L"Choose one file."},
      {"two folders", L"\"top.apk\" \"apps/a.apk\"", true, L"The files must be in one folder."},
      {"nothing typed", L"  ", true, L"Choose a file."},
      {"a name of the folder", L"top.apk", true, L""},
      {"a backslash in the name", L"back\\slash.apk", true, L"back\\slash.apk cannot be opened here."},
      {"a name with quotes", L"say \"hi\".apk", true, L""},
      {"a full path with quotes", W((root / "say \"hi\".apk").string()), false, L""},
      {"a full path", W((root / "apps" / "a.apk").string()), true, L""},
      {"a path in the layer's form", Win(root / "apps" / "a.apk"), false, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring error;
    auto chosen = Run(Request(c.multi), [&](Driver& d) {
      ASSERT_TRUE(d.TypeText(L"name_edit", c.typed));
      ASSERT_TRUE(d.PressKey(VK_RETURN));
      error = ::IsWindow(d.Window()) ? Text(d, L"error_label") : L"";
    });
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(chosen.has_value(), c.error.empty());
  }
}

TEST_F(FileDialogWindow, ATypedFolderOpensAndCancelHandsBackNothing) {
  auto chosen = Run(Request(true), [&](Driver& d) {
    ASSERT_TRUE(d.TypeText(L"name_edit", L"apps/inner"));
    ASSERT_TRUE(d.Click(L"open_btn"));
    EXPECT_EQ(Text(d, L"folder_label"), W((root / "apps" / "inner").string()));
    EXPECT_EQ(Text(d, L"name_edit"), L"");
    ASSERT_TRUE(d.Click(L"folder:.."));
    EXPECT_EQ(Text(d, L"folder_label"), W((root / "apps").string()));
    ASSERT_TRUE(d.Click(L"cancel_btn"));
  });
  EXPECT_FALSE(chosen.has_value());
  chosen = Run(Request(true), [&](Driver& d) { ASSERT_TRUE(d.PressKey(VK_ESCAPE)); });
  EXPECT_FALSE(chosen.has_value());
}

TEST_F(FileDialogWindow, TheLayersDialogIsThisWindowOnceInstalled) {
  DuiLib::InstallFileDialog();
  DuiLib::testing::DriveNextModal([&](HWND hwnd) {
    Driver d(hwnd);
    ASSERT_TRUE(d.Click(L"folder:apps"));
    ASSERT_TRUE(d.Click(L"file:a.apk"));
    ASSERT_TRUE(d.Click(L"file:B.APK"));
    ASSERT_TRUE(d.Click(L"open_btn"));
  });
  wchar_t buffer[1024] = {};
  OPENFILENAMEW ofn;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = 1024;
  const std::wstring dir = Win(root);
  ofn.lpstrInitialDir = dir.c_str();
  ofn.lpstrFilter = L"Apps\0*.apk\0";
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  std::vector<std::wstring> parts;
  for (const wchar_t* p = buffer; *p; p += parts.back().size() + 1) parts.emplace_back(p);
  EXPECT_EQ(parts, (std::vector<std::wstring>{Win(root / "apps"), L"a.apk", L"B.APK"}));
}

}  // namespace
