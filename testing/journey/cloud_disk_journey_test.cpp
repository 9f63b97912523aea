// The cloud-disk tab: a file typed into the open-file dialog that its upload button opens goes to the
// service in parts and is listed among the finished uploads the client keeps.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <X11/keysym.h>

#include "journey_steps.h"
#include "skin_layout.h"

namespace zu::journey {
namespace {

constexpr uint32_t kUploadButton = 0x2F6BFF;

bool ServiceAsked(DemoStack& stack, const std::string& path) {
  for (const std::string& line : stack.ServiceRequests())
    if (line.find(path) != std::string::npos) return true;
  return false;
}

// A finished-uploads list below the data root that names the file.
bool SomeCompletedListNames(const std::string& root, const std::string& name) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename() != "disk_list.txt") continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find(name) != std::string::npos) return true;
  }
  return false;
}

TEST_F(Journey, AFileUploadedThroughTheDialogIsListedAsFinished) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const std::string name = "journey-upload.bin";
  const std::string file = stack().root() + "/" + name;
  std::ofstream(file, std::ios::binary) << std::string(50000, 'j');

  SkinLayout window("MainUI/xml/MainUI.xml", main->rect);
  ASSERT_TRUE(stack().ClickControl(window, "opt_disk"));
  window.SelectTab("tab_main", 2);
  const auto host = window.Find("vlay_cloud_disk");
  ASSERT_TRUE(host);
  SkinLayout panel("Upload/CloudDiskUI.xml", *host);
  const auto pages = panel.Find("disk_tab_layout");
  ASSERT_TRUE(pages);
  SkinLayout files("Upload/CloudDiskFilesUI.xml", *pages);
  // The disk's space is read when the tab opens; its button waits for the pads.
  ASSERT_TRUE(stack().WaitFor([&] { return ServiceAsked(stack(), "/api/v1/pan/config"); }, 10, "the disk's space"));
  // The button takes clicks once the tab is drawn.
  const auto upload = files.Find("upload_file_btn");
  ASSERT_TRUE(upload);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*upload, kUploadButton, 12, 400); }, 30,
                              "the disk's upload button drawn"));
  ASSERT_TRUE(stack().ClickControl(files, "upload_file_btn"));

  const auto dialog = stack().WaitForWindow(DemoStack::Window("ZuFileOpenDialog", ""), 30, "the open-file dialog");
  ASSERT_TRUE(dialog);
  user().Type(file);
  user().Key(XK_Return);
  EXPECT_TRUE(stack().WaitFor([&] { return !user().Refresh(*dialog); }, 10, "the dialog closed"));
  EXPECT_TRUE(stack().WaitFor([&] { return ServiceAsked(stack(), "/api/v1/idc/pan/resume-upload"); }, 20,
                              "the file's parts at the service"));
  EXPECT_TRUE(stack().WaitFor([&] { return SomeCompletedListNames(stack().root(), name); }, 20,
                              "the file among the finished uploads"));
}

}  // namespace
}  // namespace zu::journey
