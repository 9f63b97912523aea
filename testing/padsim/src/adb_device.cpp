/*
 * Plays an adb device for the real adb tool over loopback TCP. Start binds a listener and launches
 * an accept thread, which gives a new connection its own thread running Serve. Serve reads 24-byte
 * headers with their payloads, answers the handshake and runs shell lines through RunCommand,
 * either one shot or typed into a small line shell. The threads share the stop flag, the handshake
 * count and, under one mutex, the lists of sockets and threads. Stop depends on its order: end
 * accepting, shut the sockets down, join the connection threads, then close the listener.
 */
#include "padsim/adb_device.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace zu::padsim {
namespace {

// Command words of adb's wire protocol: four ASCII letters packed low byte first, so 0x4e584e43
// travels as the bytes of CNXN.
constexpr uint32_t kCnxn = 0x4e584e43;
constexpr uint32_t kOpen = 0x4e45504f;
constexpr uint32_t kOkay = 0x59414b4f;
constexpr uint32_t kClse = 0x45534c43;
constexpr uint32_t kWrte = 0x45545257;
// From this version on adb peers may leave the payload checksum out; Serve reads that field
// without comparing it.
constexpr uint32_t kVersion = 0x01000001;
constexpr uint32_t kOurMaxData = 256 * 1024;
// The adb tool claims these as emulator ports.
constexpr int kEmulatorFirst = 5555;
constexpr int kEmulatorLast = 5585;

// Fields stand in wire order, because Serve fills them by position.
struct Header {
  uint32_t command = 0, arg0 = 0, arg1 = 0, length = 0, check = 0, magic = 0;
};

// The top byte is widened before its shift: as an int, 0x80 << 24 would run into the sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
void PutLe32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// recv may hand over part of a message, so this loops until size bytes are in. False means the
// peer closed, the read failed, or Stop shut the socket down.
bool ReadFull(int fd, void* out, size_t size) {
  auto* p = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = recv(fd, p, size, 0);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteFull(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
    // would end the process.
    const ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The sum runs over unsigned bytes, so 0xff adds 255 and not -1. Empty data sends just the header.
bool SendMessage(int fd, uint32_t command, uint32_t arg0, uint32_t arg1, const std::string& data = {}) {
  unsigned char head[24];
  uint32_t sum = 0;
  for (unsigned char c : data) sum += c;
  PutLe32(head, command);
  PutLe32(head + 4, arg0);
  PutLe32(head + 8, arg1);
  PutLe32(head + 12, static_cast<uint32_t>(data.size()));
  PutLe32(head + 16, sum);
  PutLe32(head + 20, command ^ 0xffffffffu);
  return WriteFull(fd, head, sizeof head) && WriteFull(fd, data.data(), data.size());
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    // Quotes come off when a single word carries both: 'pad' becomes pad, while 'a b' stays two
    // words with a quote on each. The size test leaves a lone quote as it is.
    if (word.size() >= 2 && (word.front() == '\'' || word.front() == '"') && word.back() == word.front()) {
      word = word.substr(1, word.size() - 2);
    }
    words.push_back(word);
  }
  return words;
}

// One open shell stream of a connection.
struct Stream {
  // The host's id for the stream, sent as arg1 of our messages; the map key in Serve is our own
  // id.
  uint32_t remoteId = 0;
  bool interactive = false;
  std::string typed;  // the line shell's current line
};

}  // namespace

struct AdbDevice::Impl {
  AdbDeviceConfig config;
  int listenFd = -1;
  int wakeFd = -1;  // readable once Stop was asked: a pad's listener sleeps until a client or the end
  int port = 0;
  std::atomic<bool> stopping{false};
  // Counts connections that shook hands, not CNXN messages.
  std::atomic<int> handshakes{0};
  std::thread acceptThread;
  std::mutex lock;
  std::list<std::thread> connections;  // under lock
  std::list<int> fds;                  // open connection sockets, under lock

  void AcceptLoop();
  void Serve(int fd);
};

std::string AdbDevice::RunCommand(const AdbDeviceConfig& config, const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return {};
  const std::string& cmd = words[0];
  if (cmd == "echo") {
    std::string out;
    for (size_t i = 1; i < words.size(); ++i) out += (i > 1 ? " " : "") + words[i];
    return out + "\n";
  }
  if (cmd == "getprop" && words.size() == 2) {
    if (words[1] == "ro.product.model") return config.model + "\n";
    if (words[1] == "ro.serialno") return config.padCode + "\n";
    return "\n";
  }
  if (cmd == "ls") {
    std::string out;
    for (const std::string& f : config.files) out += f + "\n";
    return out;
  }
  return cmd + ": not found\n";
}

void AdbDevice::Impl::AcceptLoop() {
  while (!stopping.load()) {
    pollfd p[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    // No timeout is needed: Stop sets the flag and then makes wakeFd readable. Nothing reads the
    // eventfd, so the wake-up cannot be lost, and the loop condition then ends the thread.
    if (poll(p, 2, -1) <= 0 || (p[1].revents & POLLIN) != 0) continue;
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> guard(lock);
    // Listed before its thread starts, since Serve takes the socket off the list at its end.
    fds.push_back(fd);
    connections.emplace_back([this, fd] { Serve(fd); });
  }
}

void AdbDevice::Impl::Serve(int fd) {
  uint32_t maxData = kOurMaxData;
  // Starts at 1 because 0 stands for no stream, as in the refusal of an unknown service below.
  uint32_t nextId = 1;
  std::map<uint32_t, Stream> streams;  // our id -> stream
  // Sends output in pieces the host accepts; each waits for the host's OKAY.
  auto sendOutput = [&](uint32_t localId, uint32_t remoteId, const std::string& text) {
    // With maxData 4096, a text of 10000 bytes goes out as 4096, 4096 and 1808. Empty text sends
    // nothing and counts as success.
    for (size_t at = 0; at < text.size(); at += maxData) {
      if (!SendMessage(fd, kWrte, localId, remoteId, text.substr(at, maxData))) return false;
      unsigned char head[24];
      // The host answers each write with OKAY before the next one may go.
      for (;;) {
        if (!ReadFull(fd, head, sizeof head)) return false;
        std::string skip(Le32(head + 12), '\0');
        if (!skip.empty() && !ReadFull(fd, skip.data(), skip.size())) return false;
        if (Le32(head) == kOkay) break;
      }
    }
    return true;
  };
  bool connected = false;
  while (!stopping.load()) {
    unsigned char raw[24];
    if (!ReadFull(fd, raw, sizeof raw)) break;
    Header h{Le32(raw), Le32(raw + 4), Le32(raw + 8), Le32(raw + 12), Le32(raw + 16), Le32(raw + 20)};
    // A magic that is not the inverted command means the reader is no longer at a message start,
    // so the connection ends. The length is bounded at 1 MiB before memory is taken for it.
    if (h.magic != (h.command ^ 0xffffffffu) || h.length > 1024 * 1024) break;
    std::string data(h.length, '\0');
    if (h.length > 0 && !ReadFull(fd, data.data(), data.size())) break;
    if (h.command == kCnxn) {
      // Clamps the host's limit to 4096..262144: 0 becomes 4096 and 1 MiB becomes 262144. A zero
      // here would keep sendOutput's loop from advancing.
      maxData = std::min<uint32_t>(kOurMaxData, std::max<uint32_t>(h.arg1, 4096));
      const std::string banner = "device::ro.product.name=" + config.padCode + ";ro.product.model=" + config.model +
                                 ";ro.product.device=" + config.padCode + ";";
      if (!SendMessage(fd, kCnxn, kVersion, kOurMaxData, banner)) break;
      if (!connected) ++handshakes;
      connected = true;
      continue;
    }
    if (!connected) continue;
    if (h.command == kOpen) {
      // Going through c_str cuts the name at its first NUL, which adb sends as a terminator;
      // otherwise it would end up in the command line.
      std::string service = data.c_str();
      if (service.rfind("shell:", 0) != 0) {
        SendMessage(fd, kClse, 0, h.arg0);
        continue;
      }
      const std::string line = service.substr(6);
      const uint32_t id = nextId++;
      if (!SendMessage(fd, kOkay, id, h.arg0)) break;
      // "shell:" with nothing after it asks for an interactive shell. That stream is kept for
      // later writes, while a one-shot command is answered and closed without entering the map.
      if (line.empty()) {
        streams[id] = Stream{h.arg0, true, {}};
        if (!sendOutput(id, h.arg0, config.padCode + ":/ $ ")) break;
        continue;
      }
      if (!sendOutput(id, h.arg0, RunCommand(config, line))) break;
      SendMessage(fd, kClse, id, h.arg0);
      continue;
    }
    // In the host's messages arg1 is our id and arg0 its own; our replies swap them.
    auto it = streams.find(h.arg1);
    if (h.command == kClse) {
      if (it != streams.end()) streams.erase(it);
      continue;
    }
    if (h.command != kWrte || it == streams.end()) continue;
    // Acknowledged before the output is sent, because the host holds back its next write on this
    // stream until then.
    if (!SendMessage(fd, kOkay, h.arg1, h.arg0)) break;
    // The line shell: echo what is typed, run a line at its end.
    Stream& s = it->second;
    std::string out;
    bool exit = false;
    for (char c : data) {
      if (c == '\r' || c == '\n') {
        out += "\r\n";
        if (s.typed == "exit") {
          exit = true;
          break;
        }
        // For "ls\r" with one file DCIM the host gets back "ls\r\nDCIM\r\n" and a new prompt. An
        // empty line yields just the prompt.
        std::string reply = AdbDevice::RunCommand(config, s.typed);
        for (char r : reply) out += r == '\n' ? std::string("\r\n") : std::string(1, r);
        out += config.padCode + ":/ $ ";
        s.typed.clear();
      } else if (c == 0x7f || c == 0x08) {
        // The check keeps backspace from eating the prompt; "\b \b" steps back, blanks the
        // character and steps back again.
        if (!s.typed.empty()) {
          s.typed.pop_back();
          out += "\b \b";
        }
      } else if (static_cast<unsigned char>(c) >= 0x20) {
        s.typed += c;
        out += c;
      }
    }
    if (!out.empty() && !sendOutput(h.arg1, s.remoteId, out)) break;
    if (exit) {
      SendMessage(fd, kClse, h.arg1, s.remoteId);
      streams.erase(h.arg1);
    }
  }
  // Off the list before the close, under the lock: Stop must not shut down a number the system has
  // already given to another descriptor.
  std::lock_guard<std::mutex> guard(lock);
  fds.remove(fd);
  close(fd);
}

AdbDevice::AdbDevice(AdbDeviceConfig config) : impl_(std::make_unique<Impl>()) { impl_->config = std::move(config); }

AdbDevice::~AdbDevice() { Stop(); }

bool AdbDevice::Start() {
  Impl& s = *impl_;
  if (s.listenFd >= 0) return true;
  // The port is left 0, so the system picks one. A pick from 5555 to 5585 is closed and drawn
  // again, up to 20 times.
  for (int attempt = 0; attempt < 20 && s.listenFd < 0; ++attempt) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
      close(fd);
      return false;
    }
    const int port = ntohs(sa.sin_port);
    if (port >= kEmulatorFirst && port <= kEmulatorLast) {
      close(fd);
      continue;
    }
    if (listen(fd, SOMAXCONN) != 0) {
      close(fd);
      return false;
    }
    // Set once listen has worked: a listenFd of -1 is how Start and Stop tell that nothing is
    // running.
    s.listenFd = fd;
    s.port = port;
  }
  if (s.listenFd < 0) return false;
  s.wakeFd = eventfd(0, EFD_CLOEXEC);
  if (s.wakeFd < 0) {
    close(s.listenFd);
    s.listenFd = -1;
    return false;
  }
  // Cleared before the thread exists; after an earlier Stop the accept loop would otherwise end at
  // once.
  s.stopping = false;
  s.acceptThread = std::thread([&s] { s.AcceptLoop(); });
  return true;
}

void AdbDevice::Stop() {
  Impl& s = *impl_;
  s.stopping = true;
  if (s.wakeFd >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(s.wakeFd, &one, sizeof one);
  }
  // Joined first, so no connection can be added while the lists are emptied below.
  if (s.acceptThread.joinable()) s.acceptThread.join();
  std::list<std::thread> connections;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    // shutdown makes a blocked recv return, while closing the descriptor stays with Serve.
    for (int fd : s.fds) shutdown(fd, SHUT_RDWR);
    connections.swap(s.connections);
  }
  // Joined without the lock, which Serve needs for its own cleanup; holding it here would
  // deadlock.
  for (std::thread& t : connections) t.join();
  if (s.listenFd >= 0) close(s.listenFd);
  s.listenFd = -1;
  if (s.wakeFd >= 0) close(s.wakeFd);
  s.wakeFd = -1;
}

int AdbDevice::Port() const { return impl_->port; }
int AdbDevice::Handshakes() const { return impl_->handshakes.load(); }

}  // namespace zu::padsim
