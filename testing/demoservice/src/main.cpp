// zu-demo-service: runs the demo service until interrupted.
//   --port N         HTTP port (default: a free port)
//   --https-port N   HTTPS port (default: a free port)
//   --host ADDR      address to listen on (default 127.0.0.1)
//   --work-dir DIR   where the certificate is written (default: a temporary folder)
//   --seed demo      create the demo account with a few hundred pads in groups
//   --account A --password P   the demo account's sign-in (with --seed demo)
//   --plain-replies  never encrypt replies
//   --log-requests   print one line per request (method, path, HTTP status, envelope code)
//   --sms-code C     the code every sign-in SMS carries (default 246810)
//   --latest-version V [--update-must]   the version the version check offers
//   --pad-nodes FILE the pad simulator's nodes file, for the pads' connection information
//   --pad-profiles FILE  the demo pads' changed settings, for the pad simulator's screens (zu-padsim --profiles)
//   --pad-apps-dir DIR  where each pad's installed apps are written for the pad simulator (zu-padsim --apps-dir)
//   --adb-ssh-port N --adb-ssh-user NAME --adb-ssh-password-file FILE --adb-nodes FILE
//                    the test SSH server and the pad simulator's ADB ports, for the pads' ADB tunnels
//   --padsim-control DIR  the pad simulator's control folder (zu-padsim --control): what types 268 and 269
//                    make a pad play, and every file that reaches a pad, are told to it there
#include "padsim/screenshot.h"
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "demoservice/demo_service.h"
#include "pad_profiles.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zu-demo-service [--port N] [--https-port N] [--host ADDR] [--work-dir DIR]\n"
               "                       [--seed demo [--account A] [--password P]] [--plain-replies]\n"
               "                       [--sms-code CODE] [--latest-version X.Y.Z [--update-must]]\n"
               "                       [--log-requests] [--pad-nodes FILE] [--pad-profiles FILE]\n"
               "                       [--pad-apps-dir DIR]\n"
               "                       [--adb-ssh-port N --adb-ssh-user NAME --adb-ssh-password-file FILE\n"
               "                        --adb-nodes FILE] [--padsim-control DIR]\n");
  return 2;
}

std::string PercentEncode(const std::string& text) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

// Hands each file that reached a pad to the pad simulator, one command line on its control FIFO; a
// simulator that does not read drops it (the pads then simply lack the file).
std::function<void(const zu::demo::PadDelivery&)> PadSimulatorDelivery(const std::string& folder) {
  auto next = std::make_shared<std::atomic<long>>(1);
  return [folder, next](const zu::demo::PadDelivery& d) {
    const std::string line = std::to_string((*next)++) + " file " + PercentEncode(d.padCode) + " " +
                             (d.install ? "1" : "0") + " " + PercentEncode(d.fileName) + " " +
                             PercentEncode(d.localPath) + "\n";
    const int fd = ::open((folder + "/commands").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      std::fprintf(stderr, "zu-demo-service: the pad simulator missed a file\n");
    ::close(fd);
  };
}

bool ParsePort(const char* text, int& port) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

// One command line into the pad simulator's control FIFO; nothing when it does not listen.
void TellPadSimulator(const std::string& folder, const std::string& padCode, const zu::demo::PadLiveSource& source) {
  std::string line = "0 live " + padCode + " ";
  switch (source.kind) {
    case zu::demo::PadLiveSource::Kind::None: line += "none"; break;
    case zu::demo::PadLiveSource::Kind::File:
      line += std::string("file ") + (source.loop ? "1 " : "0 ") + source.path;
      break;
    case zu::demo::PadLiveSource::Kind::Stream: line += "stream " + source.path; break;
  }
  line += "\n";
  const int fd = ::open((folder + "/commands").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  // One write of less than the pipe's atomic size: never mixed with another writer's line.
  if (line.size() <= PIPE_BUF && ::write(fd, line.data(), line.size()) < 0)
    std::perror("zu-demo-service: padsim control");
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  zu::demo::DemoOptions options;
  // The screenshot and preview pictures are the pad simulator's screens.
  options.screenshot = [&options](const std::string& padCode) {
    return zu::padsim::ScreenshotPng(padCode, 144, 256, zu::padsim::ReadPadApps(options.padAppsFolder, padCode));
  };
  std::shared_ptr<zu::demo::PadProfileFile> profiles;
  std::string seed, account = "demo@corvane.test", password = "demo-pass-2026", padsimControl;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--port" && hasValue) {
      if (!ParsePort(argv[++i], options.httpPort)) return Usage();
    } else if (arg == "--https-port" && hasValue) {
      if (!ParsePort(argv[++i], options.httpsPort)) return Usage();
    } else if (arg == "--host" && hasValue) {
      options.host = argv[++i];
    } else if (arg == "--work-dir" && hasValue) {
      options.workDir = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      seed = argv[++i];
      if (seed != "demo") return Usage();
    } else if (arg == "--account" && hasValue) {
      account = argv[++i];
    } else if (arg == "--password" && hasValue) {
      password = argv[++i];
    } else if (arg == "--sms-code" && hasValue) {
      options.smsCode = argv[++i];
    } else if (arg == "--latest-version" && hasValue) {
      options.latestVersion = argv[++i];
    } else if (arg == "--pad-nodes" && hasValue) {
      options.padNodesFile = argv[++i];
    } else if (arg == "--pad-profiles" && hasValue) {
      profiles = std::make_shared<zu::demo::PadProfileFile>(argv[++i]);
    } else if (arg == "--pad-apps-dir" && hasValue) {
      options.padAppsFolder = argv[++i];
    } else if (arg == "--adb-ssh-port" && hasValue) {
      options.adbSshPort = std::atoi(argv[++i]);
    } else if (arg == "--adb-ssh-user" && hasValue) {
      options.adbSshUser = argv[++i];
    } else if (arg == "--adb-ssh-password-file" && hasValue) {
      std::ifstream in(argv[++i]);
      if (!std::getline(in, options.adbSshPassword)) return Usage();
    } else if (arg == "--adb-nodes" && hasValue) {
      options.adbNodesFile = argv[++i];
    } else if (arg == "--padsim-control" && hasValue) {
      padsimControl = argv[++i];
    } else if (arg == "--update-must") {
      options.updateMust = 1;
    } else if (arg == "--plain-replies") {
      options.encryptReplies = false;
    } else if (arg == "--log-requests") {
      options.onRequest = [](const zu::demo::RecordedRequest& r) {
        std::printf("%s %s -> %d code %d\n", r.method.c_str(), r.path.c_str(), r.httpStatus, r.code);
        std::fflush(stdout);
      };
    } else {
      return Usage();
    }
  }

  // Block the stop signals before any thread starts, so only the wait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // After each request the demo pads' shown settings are compared with those last written.
  std::atomic<zu::demo::Model*> model{nullptr};
  int64_t demoUser = 0;  // set before the model is published
  if (profiles) {
    options.onRequest = [log = options.onRequest, profiles, &model, &demoUser](const zu::demo::RecordedRequest& r) {
      if (log) log(r);
      if (zu::demo::Model* m = model.load()) profiles->Update(m->Pads(demoUser));
    };
  }
  zu::demo::DemoService service(options);
  if (!padsimControl.empty())
    service.SetLiveSourceListener([padsimControl](const std::string& padCode, const zu::demo::PadLiveSource& source) {
      TellPadSimulator(padsimControl, padCode, source);
    });
  if (!padsimControl.empty()) service.PadUploads().SetDeliver(PadSimulatorDelivery(padsimControl));
  if (!service.Start()) {
    std::fprintf(stderr, "zu-demo-service: cannot start (port in use or keys not made)\n");
    return 1;
  }
  std::string padCodes;
  if (seed == "demo") {
    const int64_t user = service.Model().SeedDemo(account, password);
    if (profiles) {
      profiles->Start(service.Model().Pads(user));
      demoUser = user;
      model.store(&service.Model());
    }
    for (const auto& pad : service.Model().Pads(user)) padCodes += (padCodes.empty() ? "" : ",") + pad.padCode;
    // The web-account pages sign in the demo account, which has one agreement message to read.
    service.Accounts().SetWebAccountUser(user);
    service.Accounts().AddAgreement(user, {1, "用户协议更新", "我们更新了用户协议，请阅读并同意后继续使用。"});
  }

  std::printf("http=%s\nhttps=%s\ncertificate=%s\n", service.HttpBaseUrl().c_str(), service.HttpsBaseUrl().c_str(),
              service.CertificateFile().c_str());
  if (seed == "demo")
    std::printf("account=%s\nmobile=%s\nsms-code=%s\npads=%s\n", account.c_str(), zu::demo::Model::kDemoMobile,
                options.smsCode.c_str(), padCodes.c_str());
  std::printf("ready\n");
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  service.Stop();
  return 0;
}
