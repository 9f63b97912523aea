// The journeys' shared road outside the play window: the fixture, signing in, the device area and its menus.
#include "journey_steps.h"

#include "wait_until.h"

#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zu::journey {
namespace {

constexpr uint32_t kPadStatusBar = 0x1E88E5;  // the simulated pad's status bar
constexpr uint32_t kPlayButtonHot = 0x2F6BFF;
constexpr uint32_t kListPlayButton = 0x2F6BFF;
constexpr uint32_t kCheckBoxTicked = 0x2F6BFF;
// The pictures are lossy; the play buttons' blue (0x2F6BFF) stays outside the tolerance.
constexpr int kPictureTolerance = 16;
// The view menu's rows and its preview-mode submenu's rows.
constexpr int kMenuInset = 4, kMenuRow = 37, kSubMenuRow = 34;
// The service's log line of the request for the pads ending within a day, the sign-in sequence's last step.
constexpr const char* kExpiringPadsRequest = "/qtx/pad/post/listExpiringSoonPadInfo -> ";
// How long the reminder may take to show once its answer left the service.
constexpr double kReminderGraceSeconds = 2;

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

}  // namespace

void Journey::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  stack_ = std::make_unique<DemoStack>(info->name(), WithAdb());
  ASSERT_EQ(stack_->problem(), "");
  ASSERT_TRUE(stack_->StartClient()) << stack_->problem();
}

void Journey::TearDown() {
  if (HasFailure()) stack_->ReportFailure();
  stack_.reset();
}

std::optional<SeenWindow> Journey::WaitForLoginWindow() {
  return stack().WaitForWindow(DemoStack::Window(kAnyClass, kProductTitle, 300, 500), 30, "the login window");
}

std::optional<SeenWindow> Journey::SignInByPassword() {
  const auto login = WaitForLoginWindow();
  if (!login) return std::nullopt;
  SkinLayout skin("LoginUI/LoginUI.xml", login->rect);
  if (!stack().TypeInto(skin, "edit_account", kAccount)) return std::nullopt;
  if (!stack().TypeInto(skin, "edit_password", kPassword)) return std::nullopt;
  if (!stack().ClickControl(skin, "btn_login")) return std::nullopt;
  return stack().WaitForWindow(DemoStack::Window(kAnyClass, kProductTitle, 900), 30, "the main window");
}

bool Journey::AcceptAgreement(const SeenWindow& main) {
  (void)main;
  const auto dialog =
      stack().WaitForWindow(DemoStack::Window(kAnyClass, "CheckUserProtocelUI"), 30, "the agreement dialog");
  if (!dialog) return false;
  SkinLayout skin("MainUI/UserProtocelUI.xml", dialog->rect);
  if (!stack().ClickControl(skin, "btn_agree")) return false;
  if (!stack().WaitFor([&] { return !user().Refresh(*dialog); }, 15, "the agreement dialog to close on 同意"))
    return false;
  return PassPopUpSequence();
}

bool Journey::PassPopUpSequence() {
  // The pop-ups the demo's first sign-in of a day brings, in their order, each closed as a user closes it.
  struct PopUp {
    const char* window;
    const char* skin;
    const char* close;
    std::function<void(SkinLayout&)> shape;  // what the window sets at run time
  } const popUps[] = {
      {"PopVersionNewUI", "VerIntro/VerInfoUI.xml", "btn_close1", {}},
      {"RenameGuardUI", "VerIntro/RenameGuardUI.xml", "close_btn", {}},
      // The demo's first advert has a buy button: it closes the advert without opening a page.
      {"PopAdUI", "MainUI/PopAdUI.xml", "btn_skip_buy", [](SkinLayout& s) { s.SetVisible("skip_layout", true); }},
      {"PopupDialogUI", "PopUI/PopNoticeUI.xml", "btn_close", {}},
      // Two coupons.
      {"BuyPopUI", "BuyPopUI/BuyPopUI.xml", "close_btn", [](SkinLayout& s) { s.SetHeight("main_layout", 465); }},
  };
  auto close = [&](const PopUp& p) {
    auto window = stack().WaitForWindow(DemoStack::Window(kAnyClass, p.window), 30, p.window);
    if (!window) return false;
    // A click that found the window still being placed (a loaded machine) is made again where it stands now,
    // as a user would.
    for (int attempt = 0; attempt < 2; ++attempt) {
      SkinLayout skin(p.skin, window->rect);
      if (p.shape) p.shape(skin);
      if (!stack().ClickControl(skin, p.close)) return false;
      if (testkit::WaitUntil([&] { return !user().Refresh(*window); }, 7)) return true;
      const auto now = user().Refresh(*window);
      if (!now) return true;
      window = now;
    }
    SkinLayout skin(p.skin, window->rect);
    if (p.shape) p.shape(skin);
    if (!stack().ClickControl(skin, p.close)) return false;
    return stack().WaitFor([&] { return !user().Refresh(*window); }, 15, std::string(p.window) + " to close");
  };
  for (const PopUp& p : popUps)
    if (!close(p)) return false;
  // What may follow, closed when it comes: the hot-key conflicts where this machine's keys are taken
  // (its box's own window title), then the expiry reminder where a pad ends within a day. The client asks
  // for the pads ending soon once the hot-key step is done, so that request ends the wait for the box,
  // and the reminder can only come on its answer.
  const PopUp hotKeys{"提示", "MsgBox/SelectedMsgBoxWnd.xml", "btn_cancer", {}};
  const PopUp reminder{"PadTimeExpireUI", "MainUI/xml/PadTimeExpireUI.xml", "close_btn", {}};
  auto shows = [&](const PopUp& p) { return user().FindWindow(DemoStack::Window(kAnyClass, p.window)).has_value(); };
  auto askedForExpiringPads = [&] {
    for (const auto& line : stack().ServiceRequests())
      if (line.find(kExpiringPadsRequest) != std::string::npos) return true;
    return false;
  };
  if (!stack().WaitFor([&] { return shows(hotKeys) || askedForExpiringPads(); }, 30,
                       "the hot-key box or the request for the pads ending soon"))
    return false;
  if (shows(hotKeys) &&
      (!close(hotKeys) || !stack().WaitFor(askedForExpiringPads, 30, "the request for the pads ending soon")))
    return false;
  if (testkit::WaitUntil([&] { return shows(reminder); }, kReminderGraceSeconds) && !close(reminder)) return false;
  return true;
}

std::unique_ptr<SkinLayout> Journey::DeviceArea(const SeenWindow& main, int tab) {
  SkinLayout window("MainUI/xml/MainUI.xml", main.rect);
  const auto host = window.Find("vlay_center_pad");
  if (!host) {
    ADD_FAILURE() << "the main window's skin has no device area";
    return nullptr;
  }
  auto area = std::make_unique<SkinLayout>("DeviceUI/PadCenterUI.xml", *host);
  area->SelectTab("tab_dev", tab);
  // The parts the device area adds at run time: the search board, and the view bar with only its
  // menu and task buttons showing beside the handle row's own buttons.
  area->Include("vlay_left", "DeviceUI/SearchManagerUI.xml", 1);
  // The board stays closed, its search button alone, until the user opens it.
  area->SetVisible("tab_search_board", false);
  area->SetHeight("vlay_search_manager", 30);
  area->Include("hlay_handle", "DeviceUI/PadCenterMenu.xml", -1,
                {"btn_switch_view_mode", "btn_view_direct", "hlay_opt_view", "btn_swich_view_size", "lab_task_count"});
  return area;
}

std::optional<SeenWindow> Journey::SignInThroughWebAccount() {
  const auto login = WaitForLoginWindow();
  if (!login) return std::nullopt;
  SkinLayout skin("LoginUI/LoginUI.xml", login->rect);
  if (!stack().ClickControl(skin, "btn_pavo_login")) return std::nullopt;
  return stack().WaitForWindow(DemoStack::Window(kAnyClass, kProductTitle, 900), 40, "the main window");
}

bool Journey::ShowsDeviceTab(const SeenWindow& main) {
  auto area = DeviceArea(main, 0);
  const auto tiles = area ? area->Find("tlay_dev_view") : std::nullopt;
  if (!tiles) return false;
  // The tiles show the pads' screens: their status bars are in the pictures.
  return stack().WaitFor([&] { return stack().AreaShows(*tiles, kPadStatusBar, kPictureTolerance, 200); }, 30,
                         "the device tab's tiles with the pads' pictures");
}

std::optional<SeenWindow> Journey::SignInToDeviceTab() {
  auto main = SignInByPassword();
  if (!main || !AcceptAgreement(*main) || !ShowsDeviceTab(*main)) return std::nullopt;
  return main;
}

std::optional<ScreenRect> Journey::FirstTilePlayButton(const SeenWindow& main) {
  auto area = DeviceArea(main, 0);
  const auto tiles = area ? area->Find("tlay_dev_view") : std::nullopt;
  if (!tiles) return std::nullopt;
  const Image shot = user().Screenshot(*tiles);
  // The picture's edges: from a point inside it, right and down to the white around the tile.
  const int startX = 24, startY = 48;
  auto white = [&](int x, int y) { return ColorNear(shot.At(x, y), 0xFFFFFF, 8); };
  int right = startX, bottom = startY;
  while (right + 1 < shot.width() && !white(right + 1, startY)) ++right;
  while (bottom + 1 < shot.height() && !white(startX, bottom + 1)) ++bottom;
  const ScreenRect button{tiles->x + right - 31, tiles->y + bottom - 31, 28, 28};
  user().MoveTo(button.CenterX(), button.CenterY());
  if (!stack().WaitFor([&] { return stack().AreaShows(button, kPlayButtonHot, 6, 100); }, 10,
                       "the first tile's play button to light up under the pointer"))
    return std::nullopt;
  return button;
}

bool Journey::CopyInAnotherClient(const std::string& text) {
  std::string why;
  const std::string log = stack().folder() + "/clipboard-owner.log";
  clipboardOwner_.reset();
  clipboardOwner_ = ChildProcess::Start({ZU_JOURNEY_BIN_DIR "/zu-journey-clipboard-owner", text},
                                        {"DISPLAY=" + stack().display()}, log, &why);
  if (!clipboardOwner_) {
    ADD_FAILURE() << why;
    return false;
  }
  return WaitForLine(log, "owner", 15).has_value() || (ADD_FAILURE() << "the clipboard owner did not start", false);
}

bool Journey::SwitchToListView(const SeenWindow& main) {
  auto area = DeviceArea(main, 0);
  if (!area || !stack().ClickControl(*area, "more_btn")) return false;
  const auto menu = stack().WaitForWindow(DemoStack::Window(kAnyClass, "PadPopMenuUI"), 10, "the view menu");
  if (!menu) return false;
  // 预览模式 opens its submenu under the pointer.
  user().MoveTo(menu->rect.CenterX(), menu->rect.y + kMenuInset + kMenuRow / 2);
  const auto sub =
      stack().WaitForWindow(DemoStack::Window(kAnyClass, "PadPopSubMenuUI"), 10, "the preview-mode submenu");
  if (!sub) return false;
  // Along the row into the submenu, as a hand moves, then 列表模式.
  user().MoveTo(sub->rect.CenterX(), sub->rect.y + kMenuInset + kSubMenuRow / 2);
  user().Click(sub->rect.CenterX(), sub->rect.y + kMenuInset + kSubMenuRow + kSubMenuRow / 2);
  return stack().WaitFor([&] { return !user().Refresh(*sub) && !user().Refresh(*menu); }, 10,
                         "the view menu to close after 列表模式");
}

std::optional<ScreenRect> Journey::FirstListRowPlayButton(const SeenWindow& main) {
  auto area = DeviceArea(main, 1);
  if (!area || !area->Include("vlay_dev_list", "DeviceUI/ListDetailItemUI.xml")) {
    ADD_FAILURE() << "cannot lay out the list's first row";
    return std::nullopt;
  }
  auto button = area->Find("pad_Btn");
  if (!button) {
    ADD_FAILURE() << "the list row's skin has no play button";
    return std::nullopt;
  }
  const ScreenRect inner{button->x + 8, button->y + 4, button->width - 16, button->height - 8};
  if (!stack().WaitFor([&] { return stack().AreaShows(inner, kListPlayButton, 6, 40); }, 20,
                       "the list with the first row's 播放 button"))
    return std::nullopt;
  return button;
}

bool Journey::CheckFirstListRow(const SeenWindow& main) {
  auto area = DeviceArea(main, 1);
  if (!area || !area->Include("vlay_dev_list", "DeviceUI/ListDetailItemUI.xml")) {
    ADD_FAILURE() << "cannot lay out the list's first row";
    return false;
  }
  const auto box = area->Find("checkbox_sel");
  if (!box) {
    ADD_FAILURE() << "the list row's skin has no check box";
    return false;
  }
  user().Click(box->CenterX(), box->CenterY());
  // A ticked box is filled with the accent colour; an empty one is white inside a grey frame.
  return stack().WaitFor([&] { return stack().AreaShows(*box, kCheckBoxTicked, 12, box->width * box->height / 2); }, 10,
                         "the first row's check box to show ticked");
}

std::optional<ScreenRect> Journey::OpenMainTab(const SeenWindow& main, const std::string& option, int tab,
                                               const std::string& area) {
  SkinLayout window("MainUI/xml/MainUI.xml", main.rect);
  if (!stack().ClickControl(window, option)) return std::nullopt;
  window.SelectTab("tab_main", tab);
  return window.Find(area);
}

bool Journey::ClickBlueButtonOnceDrawn(SkinLayout& layout, const std::string& name, const std::string& what) {
  constexpr uint32_t kButtonBlue = 0x2F6BFF;
  const auto button = layout.Find(name);
  if (!button || !stack().WaitFor([&] { return stack().AreaShows(*button, kButtonBlue, 12, 400); }, 30, what))
    return false;
  return stack().ClickControl(layout, name);
}

bool Journey::UploadToCloudDisk(const SeenWindow& main, const std::string& file) {
  return UploadToCloudDisk(main, std::vector<std::string>{file});
}

bool Journey::UploadToCloudDisk(const SeenWindow& main, const std::vector<std::string>& chosen) {
  const auto host = OpenMainTab(main, "opt_disk", 2, "vlay_cloud_disk");
  if (!host) return false;
  SkinLayout panel("Upload/CloudDiskUI.xml", *host);
  const auto pages = panel.Find("disk_tab_layout");
  if (!pages) return false;
  SkinLayout files("Upload/CloudDiskFilesUI.xml", *pages);
  // The disk's space is read when the tab opens; its button waits for the pads.
  if (!stack().WaitFor([&] { return ServiceAsked(stack(), "/api/v1/pan/config"); }, 10, "the disk's space"))
    return false;
  if (!ClickBlueButtonOnceDrawn(files, "upload_file_btn", "the disk's upload button drawn")) return false;
  const auto dialog = stack().WaitForWindow(DemoStack::Window("ZuFileOpenDialog", ""), 30, "the open-file dialog");
  if (!dialog) return false;
  // One file as it is; several from their folder, which the dialog opens first, their names each in quotes
  // (the name field holds a few hundred letters).
  std::string typed = chosen.size() == 1 ? chosen[0] : "";
  if (chosen.size() > 1) {
    user().Type(std::filesystem::path(chosen[0]).parent_path().string());
    user().Key(XK_Return);
    for (std::size_t i = 0; i < chosen.size(); ++i)
      typed += (i ? " \"" : "\"") + std::filesystem::path(chosen[i]).filename().string() + "\"";
  }
  user().Type(typed);
  user().Key(XK_Return);
  auto allFinished = [&] {
    for (const std::string& file : chosen)
      if (!SomeCompletedListNames(stack().root(), std::filesystem::path(file).filename().string())) return false;
    return true;
  };
  return stack().WaitFor([&] { return !user().Refresh(*dialog); }, 10, "the dialog closed") &&
         stack().WaitFor([&] { return ServiceAsked(stack(), "/api/v1/idc/pan/resume-upload"); }, 20,
                         "the file's parts at the service") &&
         stack().WaitFor(allFinished, 20 + 5.0 * static_cast<double>(chosen.size()),
                         "the files among the finished uploads");
}

std::unique_ptr<SkinLayout> Journey::OpenMarketFirstCard(const SeenWindow& main) {
  constexpr uint32_t kChosenOption = 0x2F6BFF, kFirstIcon = 0xF4511E;
  const auto host = OpenMainTab(main, "opt_app", 3, "vlay_app_store");
  if (!host) return nullptr;
  SkinLayout store("Module/AppStore/xml/AppStoreUI.xml", *host);
  // The tab takes clicks once it is drawn: its first page's option shows chosen.
  const auto myApps = store.Find("opt_my_app");
  if (!myApps || !stack().WaitFor([&] { return stack().AreaShows(*myApps, kChosenOption, 12, 400); }, 30,
                                  "the store tab drawn with its first page chosen"))
    return nullptr;
  if (!stack().ClickControl(store, "opt_market_app")) return nullptr;
  if (!store.Include("tab_app", "Module/AppStore/xml/MyAppUI.xml") ||
      !store.Include("tab_app", "Module/AppStore/xml/MarketUI.xml"))
    return nullptr;
  store.SelectTab("tab_app", 1);
  store.SetVisible("btn_upload", false);
  if (!store.Include("tile_market_app", "Module/AppStore/xml/MarketInfoItem.xml")) return nullptr;
  const auto cell = store.Part(2);
  if (!cell) return nullptr;
  // A card keeps its skin's size in its cell; the first app's icon is a picture of its own colour.
  auto card =
      std::make_unique<SkinLayout>("Module/AppStore/xml/MarketInfoItem.xml", ScreenRect{cell->x, cell->y, 300, 96});
  const auto icon = card->Find("lab_ico");
  if (!icon || !stack().WaitFor([&] { return stack().AreaShows(*icon, kFirstIcon, 12, 400); }, 30, "the first card"))
    return nullptr;
  return card;
}

}  // namespace zu::journey
