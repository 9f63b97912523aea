// One journey's world, started the way scripts/demo starts it: a private X server with openbox,
// the demo service, the pad simulator serving the demo account's pads, and the client pointed at
// them through deployment.ini, all under a fresh ZU_ROOT in the build folder. The journey sees only
// what a user or a pad sees: windows, pixels, the pad simulator's input record, the service's
// request log and the files the client leaves.
#pragma once

#include <json/json.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adb_tool.h"
#include "child_process.h"
#include "skin_layout.h"
#include "x_server.h"
#include "x_user.h"

namespace zu::journey {

inline constexpr const char* kAccount = "demo@corvane.test";
inline constexpr const char* kPassword = "demo-pass-2026";
inline constexpr const char* kMobile = "13800138000";
inline constexpr const char* kSmsCode = "246810";
// The client's windows publish their own classes; they are told apart by title and size.
inline constexpr const char* kAnyClass = "";
inline constexpr const char* kPlayClass = "PlayUI";
inline constexpr const char* kProductTitle = "柯万专业版";

class DemoStack {
 public:
  // name: the journey's folder below <build>/journey; everything in it is made afresh. withAdb: the pads'
  // ADB ends are served too, behind the test SSH server the service names in its tunnel details, and the
  // client and adb() share an adb server of the journey's own.
  explicit DemoStack(const std::string& name, bool withAdb = false);
  ~DemoStack();
  DemoStack(const DemoStack&) = delete;
  DemoStack& operator=(const DemoStack&) = delete;

  // Empty once everything runs, else why not.
  const std::string& problem() const { return problem_; }
  const std::string& root() const { return root_; }
  XUser& user() { return *user_; }
  const std::string& display() const { return x_->display(); }
  const std::string& folder() const { return folder_; }
  const std::vector<std::string>& padCodes() const { return padCodes_; }

  bool StartClient();
  ChildProcess* client() { return client_ ? &*client_ : nullptr; }
  // The adb a user runs in a terminal beside the client; null without ADB.
  const testkit::AdbTool* adb() const { return adb_.get(); }
  // Processes the client started (or the client itself) still running; the peers do not count.
  std::vector<pid_t> LeftBehind();

  // Checks until done() holds or the deadline passes; on a miss the journey fails with what was
  // awaited and the windows on the screen, and a screenshot is kept.
  bool WaitFor(const std::function<bool()>& done, double seconds, const std::string& what);
  std::optional<SeenWindow> WaitForWindow(const std::function<bool(const SeenWindow&)>& match, double seconds,
                                          const std::string& what);
  // A window of the client by class and title; the login and main windows share a title, so a size
  // range tells them apart where needed.
  static std::function<bool(const SeenWindow&)> Window(const std::string& windowClass, const std::string& title,
                                                       int minWidth = 0, int maxWidth = 1 << 20);

  // Whether at least minPixels of the screen's area show the colour, within the tolerance per channel.
  bool AreaShows(const ScreenRect& area, uint32_t color, int tolerance, int minPixels);

  // Clicks the control of that name where the skin puts it in the window.
  bool ClickControl(SkinLayout& skin, const std::string& name, int holdMs = 120);
  bool TypeInto(SkinLayout& skin, const std::string& name, const std::string& text);

  // The pad simulator's record: one JSON object per input a pad received, in order.
  std::vector<Json::Value> PadInputs();
  std::optional<Json::Value> WaitForPadInput(const std::function<bool(const Json::Value&)>& match, double seconds,
                                             const std::string& what, std::size_t from = 0);
  // A command to the pad simulator's control ("sensor ZU01 199 1 720 1280", "media ZU01", "camera ZU01");
  // its answer without the command's number ("sensor sent=1"), or nothing before the deadline.
  std::optional<std::string> PadControl(const std::string& command, double seconds = 10);
  // Files and folders of the program folder (build/bin) made or changed since the client started:
  // everything the client writes belongs under ZU_ROOT.
  std::vector<std::string> ProgramFolderChanges();
  // The demo service's request log, a line each.
  std::vector<std::string> ServiceRequests();

  // Keeps a screenshot under the journey's folder and names it in the output.
  std::string SaveScreenshot(const std::string& label);
  // On a failure: the screen and where the programs' logs lie.
  void ReportFailure();

 private:
  bool StartPeers();
  // The test SSH server; its port, or 0 with problem_ set.
  int StartSshServer();
  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  std::string ControlFolder() const { return root_ + "/padsim/control"; }
  std::string problem_;
  std::string folder_, root_;
  std::unique_ptr<XServer> x_;
  std::unique_ptr<XUser> user_;
  std::optional<ChildProcess> service_, padsim_, client_;
  std::vector<std::string> padCodes_;
  std::unique_ptr<testkit::AdbTool> adb_;
  std::optional<ChildProcess> sshd_;
  int shots_ = 0;
  // The demo service hands files to the pads on the same FIFO, numbered from 1: the journey's own
  // commands are numbered apart from its.
  int controlCommands_ = 1000000;
  std::map<std::string, std::filesystem::file_time_type> programFolder_;
};

// A line of a program's log, or nothing before the deadline.
std::optional<std::string> WaitForLine(const std::string& logPath, const std::string& prefix, double seconds);
std::vector<std::string> ReadLines(const std::string& path);

}  // namespace zu::journey
