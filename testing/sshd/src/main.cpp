// zu-sshd: the test SSH server for the demo and the benchmark, serving until interrupted.
//   --user NAME            the one user that may log in (required)
//   --password-file FILE   the user's password, the file's first line (required; kept off the command line)
//   --host-key FILE        the host key, made there at the first start (default: a key for this run)
//   --port N               the loopback port (default: a free one)
//   --ciphers LIST --macs LIST   the algorithms offered (default: the library's)
// Prints "port=N", "known_hosts=<line>" and then "ready".
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "sshd/ssh_server.h"

namespace {

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
  std::fprintf(stderr,
               "usage: zu-sshd --user NAME --password-file FILE [--host-key FILE] [--port N]\n"
               "               [--ciphers LIST] [--macs LIST]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  zu::sshd::SshServerOptions options;
  std::string passwordFile;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--user") {
      options.user = value;
    } else if (arg == "--password-file") {
      passwordFile = value;
    } else if (arg == "--host-key") {
      options.hostKeyPath = value;
    } else if (arg == "--port") {
      port = std::atoi(value.c_str());
    } else if (arg == "--ciphers") {
      options.ciphers = value;
    } else if (arg == "--macs") {
      options.macs = value;
    } else {
      return Usage();
    }
  }
  if (options.user.empty() || passwordFile.empty()) return Usage();
  std::ifstream in(passwordFile);
  if (!std::getline(in, options.password) || options.password.empty()) {
    std::fprintf(stderr, "zu-sshd: no password in %s\n", passwordFile.c_str());
    return 1;
  }
  options.onLog = [](const std::string& line) { std::fprintf(stderr, "zu-sshd: %s\n", line.c_str()); };
  zu::sshd::SshServer server(options);
  if (!server.Start(port)) {
    std::fprintf(stderr, "zu-sshd: could not start\n");
    return 1;
  }
  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  std::printf("port=%d\nknown_hosts=%s\nready\n", server.Port(), server.KnownHostsLine().c_str());
  std::fflush(stdout);
  while (!g_stop) pause();
  server.Stop();
  return 0;
}
