// The open-file dialog hands back what a person may choose there, in the dialog's result form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_root.h"
#include "win/windows.h"

namespace {

// Scripts the answer a person would give to the open-file dialog, then checks the result buffer,
// the return value and the error code. The fixture fills a temporary folder with four small files;
// Answer names what is picked, GetOpenFileNameW writes to the fixture's buffer, and Parts splits
// that for comparison. TearDown clears the scripted answer and the recorded requests, so one test
// does not see another's.
std::wstring W(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The NUL-separated parts of a result buffer, up to the empty one that ends it.
std::vector<std::wstring> Parts(const wchar_t* buffer) {
  std::vector<std::wstring> out;
  // The walk stops at an empty part, so the buffer must end in two NULs: folder, NUL, a.apk, NUL,
  // NUL gives two parts.
  for (const wchar_t* p = buffer; *p; p += out.back().size() + 1) out.emplace_back(p);
  return out;
}

class FileDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.apk", "b.APK", "c.txt", "d e.xapk"}) std::ofstream(root.dir() + "/" + name) << "x";
  }
  void TearDown() override {
    // The answer holds a pointer to this fixture, so it must not outlive it.
    zu::win::test::SetFileDialogAnswer(nullptr);
    zu::win::test::TakeFileDialogRequests();
  }

  void Answer(std::vector<std::string> names) {
    zu::win::test::SetFileDialogAnswer([this, names](const zu::win::test::FileDialogRequest&) {
      std::vector<std::wstring> files;
      // A name that starts with a slash is taken as a full path, which is how one case reaches a
      // second folder.
      for (const std::string& n : names) files.push_back(W(n.find('/') == 0 ? n : root.dir() + "/" + n));
      return std::optional(files);
    });
  }

  TempRoot root;
  wchar_t buffer[512] = {};
};

TEST_F(FileDialog, ManyFilesComeAsTheFolderAndTheirNames) {
  Answer({"a.apk", "d e.xapk"});
  OPENFILENAMEW ofn;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = 512;
  ofn.lpstrTitle = L"Choose";
  ofn.lpstrFilter = L"Apps\0*.apk;*.XAPK\0All\0*.*\0";
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(Parts(buffer), (std::vector<std::wstring>{W(root.dir()), L"a.apk", L"d e.xapk"}));
  auto requests = zu::win::test::TakeFileDialogRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].title, L"Choose");
  ASSERT_EQ(requests[0].filters.size(), 2u);
  EXPECT_EQ(requests[0].filters[0].second, L"*.apk;*.XAPK");
  EXPECT_TRUE(requests[0].multiSelect);

  // One file, or a dialog without multiple selection, gives the one full path.
  Answer({"b.APK", "a.apk"});
  // The answer still lists two files; without the multiple-selection flag only the first comes
  // back.
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(Parts(buffer), (std::vector<std::wstring>{W(root.dir() + "/b.APK")}));
}

TEST_F(FileDialog, WhatThePersonCannotChooseIsRefused) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    // Counts from 1: here 1 is Apps and 2 is All.
    DWORD filterIndex;
    // In characters. With 8, the two names and their NULs alone (12) do not fit.
    DWORD size;
    BOOL chosen;
    DWORD error;
  } cases[] = {
      {"outside the filter", {"c.txt"}, 1, 512, FALSE, 0},
      {"second filter takes all", {"c.txt"}, 2, 512, TRUE, 0},
      {"missing file", {"gone.apk"}, 1, 512, FALSE, 0},
      {"two folders", {"a.apk", "/tmp/b.apk"}, 1, 512, FALSE, 0},
      {"buffer too small", {"a.apk", "b.APK"}, 1, 8, FALSE, FNERR_BUFFERTOOSMALL},
      {"cancelled", {}, 1, 512, FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answer(c.names);
    OPENFILENAMEW ofn;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = c.size;
    ofn.lpstrFilter = L"Apps\0*.apk\0All\0*.*\0";
    ofn.nFilterIndex = c.filterIndex;
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
    EXPECT_EQ(GetOpenFileNameW(&ofn), c.chosen);
    // The cancelled row follows the small-buffer row, so its 0 also shows that the earlier error
    // does not linger.
    EXPECT_EQ(CommDlgExtendedError(), c.error);
  }
  // Nobody to answer: the dialog is cancelled.
  zu::win::test::SetFileDialogAnswer(nullptr);
  OPENFILENAMEW ofn;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = 512;
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
}

}  // namespace
