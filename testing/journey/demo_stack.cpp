// gtest before the X headers: their macros (None, Bool) clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include "demo_stack.h"
// clang-format on
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include "wait_until.h"

namespace zu::journey {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1280, kScreenHeight = 800;
// How long each peer gets to log its "ready" line. WaitForLine takes this as it stands, since the
// step floor below is applied only in WaitFor.
constexpr double kStartSeconds = 30;
// The pause before each screenshot that WaitForWindow compares with the one before; a change
// slower than this looks like standing still.
constexpr int kSettleMs = 250;
constexpr int kReactionMs = 500;
// The least a step of the programs is given: on a loaded machine one may take many seconds.
constexpr double kStepFloorSeconds = 30;
// A window shown on a loaded machine may wait long for its first paint.
constexpr double kDrawSeconds = 30;

// The pieces are joined as adjacent literals, so the build must define ZU_JOURNEY_BIN_DIR as a
// quoted string.
std::string Bin(const std::string& program) { return std::string(ZU_JOURNEY_BIN_DIR "/") + program; }

// The first line that starts with "key=" wins, and everything after that first '=' is the value:
// "port=4022" gives "4022". A missing key and an empty value both give an empty string. Callers
// read only after the program's "ready" line has been seen.
std::string ValueOf(const std::string& logPath, const std::string& key) {
  for (const auto& line : ReadLines(logPath))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// Empty parts are dropped, so "ZU01,,ZU02," gives two codes and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, by);)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

// A file that does not exist yet reads as no lines, so a wait may begin before the program has
// made its log. A last line without its newline is returned too.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Reads the whole log again on each check. A miss is only an empty result and does not fail the
// test by itself, unlike DemoStack::WaitFor, so each caller decides what it means.
std::optional<std::string> WaitForLine(const std::string& logPath, const std::string& prefix, double seconds) {
  std::optional<std::string> found;
  testkit::WaitUntil(
      [&] {
        // The loop runs on after a match, so of several matching lines the last one is returned.
        for (const auto& line : ReadLines(logPath))
          if (line.rfind(prefix, 0) == 0) found = line;
        return found.has_value();
      },
      seconds);
  return found;
}

// A constructor cannot return a result, so a failed start is told through problem() and leaves the
// later members empty. The destructor and SaveScreenshot cope with such a half-built stack.
DemoStack::DemoStack(const std::string& name, bool withAdb) {
  folder_ = std::string(ZU_JOURNEY_BUILD_DIR "/journey/") + name;
  std::error_code ignored;
  // Logs of an earlier run go with the folder. Control commands are numbered from the same start
  // in every run, so an old "ready" line or answer could otherwise satisfy a new wait.
  fs::remove_all(folder_, ignored);
  root_ = folder_ + "/root";
  fs::create_directories(root_ + "/demo-service");
  fs::create_directories(root_ + "/padsim");
  fs::create_directories(root_ + "/pad-apps");
  x_ = XServer::Start(folder_, kScreenWidth, kScreenHeight, &problem_);
  if (!x_) return;
  user_ = std::make_unique<XUser>(x_->display());
  if (!user_->connected()) {
    problem_ = "cannot reach " + x_->display();
    return;
  }
  // Must be set before StartPeers, which looks at adb_ to decide whether to start the SSH server
  // and pass the ADB arguments.
  if (withAdb) adb_ = std::make_unique<testkit::AdbTool>();
  StartPeers();
}

// The client stops first, while the peers it talks to still run; the screen goes last. Every step
// accepts a member that was never started.
DemoStack::~DemoStack() {
  if (client_) client_->Stop();
  // Play hosts the client started, wherever they were re-parented.
  StopProcessesUnderRoot(root_);
  padsim_.reset();
  service_.reset();
  // The adb server the client or the journey started ends before the SSH server its connections went through.
  adb_.reset();
  // sshd_ is declared after adb_, so plain member destruction would end it first; the explicit
  // resets keep the order needed here.
  sshd_.reset();
  // The user's connection was opened to the display x_ serves, so it closes before that server
  // ends.
  user_.reset();
  x_.reset();
}

// Returns the port read back from the server's log. 0 stands for failure, and StartPeers gives up
// on anything not above it.
int DemoStack::StartSshServer() {
  fs::create_directories(root_ + "/sshd");
  const std::string passwordFile = root_ + "/sshd/password";
  {
    std::ofstream password(passwordFile);
    password << "journey-" << ::getpid() << "-" << std::hash<std::string>{}(folder_) << "\n";
    // Stream writes are buffered, so a full disk may show only at the flush. The enclosing block
    // then closes the file before the server is started on it.
    if (!password.flush()) {
      problem_ = "cannot write " + passwordFile;
      return 0;
    }
  }
  ::chmod(passwordFile.c_str(), 0600);
  const std::string log = folder_ + "/sshd.log";
  sshd_ = ChildProcess::Start(
      {Bin("zu-sshd"), "--user", "pad", "--password-file", passwordFile, "--host-key", root_ + "/sshd/host_key"},
      {"ZU_ROOT=" + root_}, log, &problem_);
  if (!sshd_) return 0;
  if (!WaitForLine(log, "ready", kStartSeconds)) {
    problem_ = "the SSH server did not start, see " + log;
    return 0;
  }
  return std::atoi(ValueOf(log, "port").c_str());
}

// The order follows what each program needs from the one before: the service is told the SSH port,
// the simulator is told the pads the service logged, and the client's ini files hold the address
// the service logged. Each must be "ready" before its values are read.
bool DemoStack::StartPeers() {
  const std::string serviceLog = folder_ + "/service.log";
  // The same path goes to the service and to the simulator, so both must be given it unchanged.
  const std::string adbNodes = root_ + "/padsim/adb-nodes";
  // Port 0 is the usual request for any free port, which lets journeys run side by side; the
  // address really taken is read from the log's "https" value further down.
  std::vector<std::string> serviceArgs = {Bin("zu-demo-service"),
                                          "--seed",
                                          "demo",
                                          "--account",
                                          kAccount,
                                          "--password",
                                          kPassword,
                                          "--port",
                                          "0",
                                          "--https-port",
                                          "0",
                                          "--work-dir",
                                          root_ + "/demo-service",
                                          "--pad-nodes",
                                          root_ + "/padsim/nodes",
                                          "--pad-profiles",
                                          root_ + "/padsim/profiles",
                                          "--padsim-control",
                                          ControlFolder(),
                                          "--pad-apps-dir",
                                          root_ + "/pad-apps",
                                          "--log-requests"};
  if (adb_) {
    const int sshPort = StartSshServer();
    if (sshPort <= 0) return false;
    serviceArgs.insert(serviceArgs.end(),
                       {"--adb-ssh-port", std::to_string(sshPort), "--adb-ssh-user", "pad", "--adb-ssh-password-file",
                        root_ + "/sshd/password", "--adb-nodes", adbNodes});
  }
  service_ = ChildProcess::Start(serviceArgs, {"ZU_ROOT=" + root_}, serviceLog, &problem_);
  if (!service_) return false;
  if (!WaitForLine(serviceLog, "ready", kStartSeconds)) {
    problem_ = "the demo service did not start, see " + serviceLog;
    return false;
  }
  // The simulator gets this comma-separated text as it is; the split copy serves padCodes().
  const std::string pads = ValueOf(serviceLog, "pads");
  padCodes_ = Split(pads, ',');
  const std::string padsimLog = folder_ + "/padsim.log";
  std::vector<std::string> padsimArgs = {Bin("zu-padsim"),
                                         "--pads",
                                         pads,
                                         "--nodes-file",
                                         root_ + "/padsim/nodes",
                                         "--print-inputs",
                                         "--control",
                                         ControlFolder(),
                                         "--profiles",
                                         root_ + "/padsim/profiles",
                                         "--apps-dir",
                                         root_ + "/pad-apps"};
  if (adb_) padsimArgs.insert(padsimArgs.end(), {"--adb-nodes", adbNodes});
  padsim_ = ChildProcess::Start(padsimArgs, {"ZU_ROOT=" + root_}, padsimLog, &problem_);
  if (!padsim_) return false;
  if (!WaitForLine(padsimLog, "ready", kStartSeconds)) {
    problem_ = "the pad simulator did not start, see " + padsimLog;
    return false;
  }
  std::string certificate = ValueOf(serviceLog, "certificate");
  // A relative path is resolved against this process's working directory, so the ini file does not
  // depend on where the client runs. An empty value stays empty.
  if (!certificate.empty() && certificate[0] != '/') certificate = fs::absolute(certificate).string();
  std::ofstream ini(root_ + "/deployment.ini");
  ini << "[Deployment]\nservice_url=" << ValueOf(serviceLog, "https") << "\nservice_ca_file=" << certificate << "\n";
  // As the demo does: the browser bridge lets the loopback service's pages drive the client.
  fs::create_directories(root_ + "/tempCef");
  std::ofstream bridge(root_ + "/tempCef/webpane.ini");
  bridge << "[Bridge]\nAllowedOrigins=" << ValueOf(serviceLog, "https") << "\n";
  // Flushing here brings write errors into the result; the streams' destructors would drop them
  // silently.
  return ini.flush() && bridge.flush();
}

namespace {

// Errors are swallowed: a missing folder gives an empty map, and a walk that fails midway ends
// there. Subfolders are entries too, so a file removed from one shows through its folder's changed
// time.
std::map<std::string, fs::file_time_type> FolderTimes(const std::string& dir) {
  std::map<std::string, fs::file_time_type> times;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(dir, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored))
    times[it->path().string()] = it->last_write_time(ignored);
  return times;
}

}  // namespace

// Compares with the times StartClient took, so before that call every entry counts as changed. A
// path that has vanished is not listed itself.
std::vector<std::string> DemoStack::ProgramFolderChanges() {
  std::vector<std::string> changed;
  for (const auto& [path, time] : FolderTimes(ZU_JOURNEY_BIN_DIR)) {
    const auto before = programFolder_.find(path);
    // Any difference counts, not only a later time, so a file replaced by an older one is found as
    // well.
    if (before == programFolder_.end() || before->second != time) changed.push_back(path);
  }
  return changed;
}

bool DemoStack::StartClient() {
  // Taken before the client starts, so that even what it writes in its first moments shows as a
  // change.
  programFolder_ = FolderTimes(ZU_JOURNEY_BIN_DIR);
  // A user in simplified Chinese: any other locale makes the client ask about it before the login window.
  std::vector<std::string> env = {"ZU_ROOT=" + root_, "DISPLAY=" + x_->display(), "LANG=zh_CN.UTF-8",
                                  "LC_ALL=", "LC_CTYPE="};
  // The adb the client runs when a tunnel ends meets the journey's adb server, never the user's.
  if (adb_)
    for (const std::string& entry : adb_->Environment()) env.push_back(entry);
  client_ = ChildProcess::Start({Bin("ZuCorvanePro")}, env, folder_ + "/client.log", &problem_);
  // True means only that the process was started; its windows have to be awaited separately.
  return client_.has_value();
}

std::vector<pid_t> DemoStack::LeftBehind() {
  std::vector<pid_t> left;
  for (pid_t pid : ProcessesUnderRoot(root_))
    if ((!service_ || pid != service_->pid()) && (!padsim_ || pid != padsim_->pid())) left.push_back(pid);
  return left;
}

// The floor raises short limits and leaves longer ones alone: 10 becomes 30 seconds, 45 stays 45.
// A miss is a non-fatal failure, so the caller must check the result before it goes on.
bool DemoStack::WaitFor(const std::function<bool()>& done, double seconds, const std::string& what) {
  // The wait ends as soon as the condition holds, so the floor costs nothing where things work.
  seconds = std::max(seconds, kStepFloorSeconds);
  if (testkit::WaitUntil(done, seconds)) return true;
  // Taken before the message is put together, so the picture is as close as possible to the moment
  // of the miss.
  const std::string shot = SaveScreenshot("missed");
  ADD_FAILURE() << "within " << seconds << " s: " << what << "\nwindows on the screen:\n"
                << user_->Describe() << "screen: " << shot;
  return false;
}

// Waits in three stages: the window exists, it has been drawn, it stands still. Missing either of
// the first two fails the test. A window still changing after five seconds, say from a blinking
// caret, is returned all the same.
std::optional<SeenWindow> DemoStack::WaitForWindow(const std::function<bool(const SeenWindow&)>& match, double seconds,
                                                   const std::string& what) {
  std::optional<SeenWindow> found;
  if (!WaitFor([&] { return (found = user_->FindWindow(match)).has_value(); }, seconds, what)) return std::nullopt;
  if (!user_->Drawn(*found, kDrawSeconds)) {
    ADD_FAILURE() << what << " was not drawn within " << kDrawSeconds << " s\nwindows on the screen:\n"
                  << user_->Describe() << "screen: " << SaveScreenshot("undrawn");
    return std::nullopt;
  }
  // A user acts on a window once it stands still (pop-ups fade in and take no input meanwhile), and
  // not before a human's reaction time: a window just mapped may not yet take input on a loaded machine.
  std::this_thread::sleep_for(std::chrono::milliseconds(kReactionMs));
  // Empty at first, so the first screenshot never counts as still. With the reaction time and two
  // pauses, a window is returned after 500 + 2 * 250 = 1000 ms at the earliest.
  Image last;
  testkit::WaitUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
        const auto now = user_->Refresh(*found);
        // A window that closed meanwhile ends the wait at once; the Refresh at the end then
        // returns nothing.
        if (!now) return true;
        Image shot = user_->Screenshot(now->rect);
        // Sizes are compared before pixels because the window may be resized between two shots.
        // Its position is not compared.
        const bool still =
            !last.empty() && shot.width() == last.width() && shot.height() == last.height() && shot.SameAs(last);
        last = std::move(shot);
        return still;
      },
      5);
  return user_->Refresh(*found);
}

std::function<bool(const SeenWindow&)> DemoStack::Window(const std::string& windowClass, const std::string& title,
                                                         int minWidth, int maxWidth) {
  // Captures copies, because the matcher is used after this call's arguments are gone. An empty
  // class or title matches any, and both width limits are inclusive.
  return [=](const SeenWindow& w) {
    return (windowClass.empty() || w.windowClass == windowClass) && (title.empty() || w.title == title) &&
           w.rect.width >= minWidth && w.rect.width <= maxWidth;
  };
}

// Stops at the first pixel that completes the count. Even with minPixels 0, at least one pixel
// must match.
bool DemoStack::AreaShows(const ScreenRect& area, uint32_t color, int tolerance, int minPixels) {
  const Image shot = user_->Screenshot(area);
  int count = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (ColorNear(shot.At(x, y), color, tolerance) && ++count >= minPixels) return true;
  return false;
}

// The place comes from the skin's layout, not from the screen. True means the click was sent, not
// that the control was visible or reacted.
bool DemoStack::ClickControl(SkinLayout& skin, const std::string& name, int holdMs) {
  const auto rect = skin.Find(name);
  if (!rect) {
    ADD_FAILURE() << "the skin has no control \"" << name << "\" to click";
    return false;
  }
  user_->Click(rect->CenterX(), rect->CenterY(), holdMs);
  return true;
}

// The click gives the control the focus before the keys are sent. Nothing is cleared first, so
// text already there stays.
bool DemoStack::TypeInto(SkinLayout& skin, const std::string& name, const std::string& text) {
  if (!ClickControl(skin, name)) return false;
  user_->Type(text);
  return true;
}

// The number ties an answer to its command. The first call sends "1000001 media ZU01", waits for a
// log line starting "control 1000001 ", and returns what follows that prefix.
std::optional<std::string> DemoStack::PadControl(const std::string& command, double seconds) {
  const std::string id = std::to_string(++controlCommands_);
  const std::string line = id + " " + command + "\n";
  // The simulator holds its FIFO open, so this neither blocks nor meets a closed end.
  const int fd = ::open((ControlFolder() + "/commands").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody reads it, so a simulator
  // that has ended is noticed here instead of hanging the journey.
  if (fd < 0) {
    ADD_FAILURE() << "the pad simulator takes no commands";
    return std::nullopt;
  }
  // One write for the whole line: POSIX keeps writes of up to PIPE_BUF bytes whole, so it cannot
  // mix with the commands the service puts on the same FIFO. A partial write counts as not sent.
  const bool sent = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  if (!sent) return std::nullopt;
  // The closing space matters: without it, number 1000001 would also match an answer to 10000010.
  const std::string prefix = "control " + id + " ";
  const auto answer = WaitForLine(folder_ + "/padsim.log", prefix, seconds);
  if (!answer) {
    ADD_FAILURE() << "the pad simulator did not answer \"" << command << "\"";
    return std::nullopt;
  }
  return answer->substr(prefix.size());
}

std::vector<Json::Value> DemoStack::PadInputs() {
  std::vector<Json::Value> inputs;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (const auto& line : ReadLines(folder_ + "/padsim.log")) {
    // The log also holds "ready" and "control" lines; only the inputs begin with a brace. A line
    // caught half-written fails to parse and is picked up by a later reading.
    if (line.empty() || line[0] != '{') continue;
    Json::Value value;
    std::string errors;
    if (reader->parse(line.data(), line.data() + line.size(), &value, &errors) && value.isObject())
      inputs.push_back(value);
  }
  return inputs;
}

// from is an index into PadInputs(). Take its size before an action and pass it here, and inputs
// from before that action cannot match. The first match is returned, and a miss fails the test
// through WaitFor.
std::optional<Json::Value> DemoStack::WaitForPadInput(const std::function<bool(const Json::Value&)>& match,
                                                      double seconds, const std::string& what, std::size_t from) {
  std::optional<Json::Value> found;
  WaitFor(
      [&] {
        const auto inputs = PadInputs();
        for (std::size_t i = from; i < inputs.size(); ++i)
          if (match(inputs[i])) {
            found = inputs[i];
            return true;
          }
        return false;
      },
      seconds, what);
  return found;
}

// The service's start-up lines, such as "ready" and "pads=", are in the same log and are returned
// too.
std::vector<std::string> DemoStack::ServiceRequests() { return ReadLines(folder_ + "/service.log"); }

// Returns text meant for a message: the path, or a note in brackets when there is no screen or the
// file could not be saved. The counter keeps repeated labels apart, as in screen-1-missed.png and
// screen-2-missed.png.
std::string DemoStack::SaveScreenshot(const std::string& label) {
  if (!user_ || !user_->connected()) return "(no screen)";
  const std::string path = folder_ + "/screen-" + std::to_string(++shots_) + "-" + label + ".png";
  return user_->Screenshot().SavePng(path) ? path : "(could not save " + path + ")";
}

void DemoStack::ReportFailure() {
  std::ostringstream out;
  out << "journey folder " << folder_ << ":\n  screen at the end: " << SaveScreenshot("end") << "\n";
  // Named without a check that they exist; sshd.log is written only in journeys with ADB.
  for (const char* log : {"client.log", "service.log", "padsim.log", "sshd.log"})
    out << "  " << folder_ << "/" << log << "\n";
  std::error_code ignored;
  // With the error code, a client that never made its log folder simply adds no lines instead of
  // throwing.
  for (const auto& entry : fs::directory_iterator(root_ + "/data/Logs", ignored))
    out << "  " << entry.path().string() << "\n";
  std::cout << out.str() << std::flush;
}

}  // namespace zu::journey
