// Skin resources from a folder or a zip archive, with either separator,
// and the language tables.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

// The root name differs from the "inner_root" of the folder skin, so a test can tell which source
// a control came from.
const char* kInner = "<HorizontalLayout name='zip_root'><Label name='zip_label'/></HorizontalLayout>";

std::string MakeZip() {
  std::string path = ::testing::TempDir() + "duilib_skin_" + std::to_string(::getpid()) + ".zip";
  zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  // One entry stored with "/" and one with "\\", as different archivers do.
  for (const char* name : {"Dir/One.xml", "Other\\Two.xml"}) {
    zipOpenNewFileInZip(zf, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    // The length leaves out the terminating zero, so the bytes read back compare equal to kInner.
    zipWriteInFileInZip(zf, kInner, static_cast<unsigned>(std::strlen(kInner)));
    zipCloseFileInZip(zf);
  }
  zipClose(zf, nullptr);
  return path;
}

class Resources : public ::testing::Test {
 protected:
  // The resource settings and the language table belong to the whole process, so each test puts
  // back the folder source and empties the texts for the next one.
  void TearDown() override {
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_DUILIB_TESTDATA L"/Skin/");
    CResourceManager::GetInstance()->ResetTextMap();
  }
};

}  // namespace

TEST_F(Resources, FolderAcceptsBothSeparatorsAndAnyCase) {
  CPaintManagerUI::SetResourceType(UILIB_FILE);
  // Set with a backslash and no closing separator, to check that the store adds and converts what
  // it needs.
  CPaintManagerUI::SetResourcePath(ZU_DUILIB_TESTDATA L"\\Skin");
  std::string data;
  for (LPCTSTR name : {L"Sub\\Inner.xml", L"Sub/Inner.xml", L"sub\\INNER.XML", L".\\Sub//Inner.xml"})
    EXPECT_TRUE(CResourceStore::Instance().Read(name, &data)) << name;
  EXPECT_FALSE(CResourceStore::Instance().Read(L"Sub\\Missing.xml", &data));
  CPaintManagerUI pm;
  CDialogBuilder builder;
  CControlUI* root = builder.Create(L"Sub\\Inner.xml", nullptr, nullptr, &pm);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), L"inner_root");
  // The builder's result was never attached to a window, so the test deletes it.
  delete root;
}

TEST_F(Resources, ZipFileAndMemoryArchiveAcceptBothSeparators) {
  std::string zip = MakeZip();
  CPaintManagerUI::SetResourceType(UILIB_ZIP);
  ASSERT_TRUE(CPaintManagerUI::SetResourceZip(Utf8ToWide(zip).c_str()));
  std::string data;
  for (LPCTSTR name : {L"Dir\\One.xml", L"Dir/One.xml", L"Other/Two.xml", L"other\\two.xml"})
    EXPECT_TRUE(CResourceStore::Instance().Read(name, &data)) << name;
  // data still holds the last name read, which is the entry stored with a backslash but asked for
  // in another case.
  EXPECT_EQ(data, kInner);
  // Folder files are not seen while the archive is the source...
  EXPECT_FALSE(CResourceStore::Instance().Read(L"Sub\\Inner.xml", &data));
  // ...but absolute paths always are.
  EXPECT_TRUE(CResourceStore::Instance().Read(Utf8ToWide(ZU_DUILIB_TESTDATA "/Skin/Sub/Inner.xml"), &data));

  // The same archive is now passed as bytes, under another type that also reads from the archive.
  std::ifstream f(zip, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string bytes = ss.str();
  CPaintManagerUI::SetResourceType(UILIB_RESOURCE);
  ASSERT_TRUE(CPaintManagerUI::SetResourceZip(bytes.data(), bytes.size()));
  CPaintManagerUI pm;
  CDialogBuilder builder;
  CControlUI* root = builder.Create(L"Other\\Two.xml", nullptr, nullptr, &pm);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), L"zip_root");
  delete root;
  // Bytes that are no archive have to be refused when they are set, not at the first read.
  EXPECT_FALSE(CPaintManagerUI::SetResourceZip("not a zip", 9));
  std::remove(zip.c_str());
}

TEST_F(Resources, LanguageTablesGiveTextsById) {
  CPaintManagerUI::SetResourceType(UILIB_FILE);
  CPaintManagerUI::SetResourcePath(ZU_DUILIB_TESTDATA L"/Skin/");
  auto* rm = CResourceManager::GetInstance();
  rm->SetLanguage(L"en_US");
  CDuiString path;
  // Gives "Language\en_US.xml", so the table goes through the same separator handling as skin
  // files.
  path.Format(L"Language\\%s.xml", rm->GetLanguage().GetData());
  ASSERT_TRUE(rm->LoadLanguage(path));
  EXPECT_STREQ(rm->GetText(L"id_text_hello"), L"Hello");
  EXPECT_STREQ(rm->GetText(L"id_text_body"), L"Body text");
  // An id in neither the table nor a query gives null, so callers can tell it from an empty text.
  EXPECT_EQ(rm->GetText(L"id_text_unknown"), nullptr);
  CLabelUI label;
  label.SetText(L"id_text_hello");
  // The control keeps the id as its text and only looks it up for display, so the shown text can
  // follow a change of language.
  EXPECT_EQ(label.GetText(), L"id_text_hello");
  EXPECT_EQ(label.GetDisplayText(), L"Hello");
  EXPECT_FALSE(rm->LoadLanguage(L"Language\\xx.xml"));
  EXPECT_STREQ(rm->GetText(L"id_text_hello"), L"Hello");  // a failed load keeps the table
}
