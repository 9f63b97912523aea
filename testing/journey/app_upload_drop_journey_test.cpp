// Uploading an app by dragging it from another program: the app store's upload button opens the app
// upload window, a package dropped on it goes to the service's cloud disk in parts.
#include <fstream>

#include "journey_steps.h"
#include "skin_layout.h"
#include "xdnd_source.h"

namespace zu::journey {
namespace {

bool ServiceAsked(DemoStack& stack, const std::string& path) {
  for (const std::string& line : stack.ServiceRequests())
    if (line.find(path) != std::string::npos) return true;
  return false;
}

TEST_F(Journey, AnAppDroppedOnTheAppUploadWindowGoesToTheCloudDisk) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const std::string file = stack().root() + "/journey drop.apk";
  std::ofstream(file, std::ios::binary) << std::string(40000, 'a');

  // The cloud disk's space is read when its tab opens; the upload window checks the room against it.
  SkinLayout window("MainUI/xml/MainUI.xml", main->rect);
  ASSERT_TRUE(stack().ClickControl(window, "opt_disk"));
  ASSERT_TRUE(stack().WaitFor([&] { return ServiceAsked(stack(), "/api/v1/pan/config"); }, 10, "the disk's space"));
  ASSERT_TRUE(stack().ClickControl(window, "opt_app"));
  window.SelectTab("tab_main", 3);
  const auto host = window.Find("vlay_app_store");
  ASSERT_TRUE(host);
  SkinLayout store("Module/AppStore/xml/AppStoreUI.xml", *host);
  ASSERT_TRUE(ClickBlueButtonOnceDrawn(store, "btn_upload", "the app store's upload button drawn"));
  const auto upload = stack().WaitForWindow(DemoStack::Window("AppUploadWnd", ""), 10, "the app upload window");
  ASSERT_TRUE(upload);

  testkit::XdndSource source(stack().display());
  ASSERT_TRUE(source.ok());
  ASSERT_TRUE(stack().WaitFor([&] { return source.AwareVersion(upload->id) == 5; }, 10, "a window that takes drops"));
  EXPECT_TRUE(source.DropFiles(upload->id, upload->rect.CenterX(), upload->rect.CenterY(),
                               testkit::XdndSource::FileUri(file) + "\r\n"));
  EXPECT_TRUE(stack().WaitFor([&] { return ServiceAsked(stack(), "/api/v1/idc/pan/resume-upload"); }, 20,
                              "the package's parts at the service"));
}

}  // namespace
}  // namespace zu::journey
