/*
 * Runs a loopback SSH server on libssh that logs in one user by password and relays direct-tcpip
 * channels to TCP sockets on 127.x.x.x. Start loads or makes the key, binds, and starts the accept
 * thread, which gives a connection its own thread running Serve. There libssh calls back into
 * OnPassword and OnMessage, which fill the session's state, and the loop moves bytes between
 * channels and sockets. The fault switches are atomics in Impl that the session threads read, so
 * no session is called into from outside. Stop raises the stopping flag, joins the threads and
 * only then frees the bind and the key.
 */
#include "sshd/ssh_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace zu::sshd {
namespace {

// Upper bound on one wait in the accept and session loops, and so on how late an idle loop notices
// a stop or a drop.
constexpr int kLoopMs = 20;
constexpr size_t kChunk = 64 * 1024;

// One forwarded channel: the SSH channel and the TCP socket to its target.
struct Forward {
  ssh_channel channel = nullptr;
  int fd = -1;
  // Forwards are built by position as {channel, fd, false}, so the order of these fields matters.
  bool eofSent = false;
};

// Takes dotted IPv4 only: inet_pton does no name lookup, so "localhost" fails here. Returns a
// blocking socket the caller must close, or -1.
int ConnectLoopback(const char* host, int port) {
  in_addr addr{};
  if (inet_pton(AF_INET, host, &addr) != 1 || (ntohl(addr.s_addr) >> 24) != 127) return -1;
  // Checked before the cast to 16 bits, which would wrap: 65558 would become port 22.
  if (port <= 0 || port > 65535) return -1;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr = addr;
  if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return; without it SIGPIPE would by default end the whole process.
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// Shared by the public object, the accept thread and the session threads. The threads hold a plain
// pointer or reference to it, so they must be joined before it goes.
struct SshServer::Impl {
  SshServerOptions options;
  // Non-null exactly while the server is started; Start uses it to tell a running server.
  ssh_bind bind = nullptr;
  // The server's own key, kept from LoadKey until Stop for the fingerprint and the known-hosts
  // line.
  ssh_key key = nullptr;
  int port = 0;
  std::atomic<bool> stopping{false};
  std::atomic<bool> refuse{false};
  std::atomic<bool> stall{false};
  // A counter and not a flag: each session compares it with the value it saw last, so one drop
  // reaches all of them and nobody has to reset it.
  std::atomic<uint64_t> dropGeneration{0};
  std::atomic<int> loginsAccepted{0};
  std::atomic<int> loginsRefused{0};
  std::atomic<int> channelsOpened{0};
  std::atomic<int> sessionsRunning{0};
  std::thread acceptThread;
  std::mutex lock;
  std::list<std::thread> sessions;  // under lock

  void Log(const std::string& line) const {
    if (options.onLog) options.onLog(line);
  }
  bool LoadKey();
  void AcceptLoop();
  void Serve(ssh_session session);
};

namespace {

// The per-session state the message callback sees.
struct SessionState {
  SshServer::Impl* server = nullptr;
  // Set by OnPassword and required by OnMessage before it opens a channel. Both run on the
  // session's own thread, so this state needs no lock.
  bool authenticated = false;
  std::vector<Forward> forwards;
};

int OnPassword(ssh_session, const char* user, const char* password, void* userdata) {
  auto* state = static_cast<SessionState*>(userdata);
  SshServer::Impl* server = state->server;
  // The null checks come before the comparisons because comparing a std::string with a null char
  // pointer is undefined.
  const bool ok = !server->refuse.load() && user != nullptr && password != nullptr && server->options.user == user &&
                  server->options.password == password;
  if (!ok) {
    ++server->loginsRefused;
    server->Log("login refused");
    return SSH_AUTH_DENIED;
  }
  state->authenticated = true;
  ++server->loginsAccepted;
  server->Log("login accepted");
  return SSH_AUTH_SUCCESS;
}

// Returning 0 tells libssh the message has been answered; returning 1 leaves it to libssh, which
// sends its default refusal. A channel request before login also ends there.
int OnMessage(ssh_session, ssh_message message, void* userdata) {
  auto* state = static_cast<SessionState*>(userdata);
  SshServer::Impl* server = state->server;
  const int type = ssh_message_type(message);
  if (type == SSH_REQUEST_CHANNEL_OPEN && ssh_message_subtype(message) == SSH_CHANNEL_DIRECT_TCPIP &&
      state->authenticated) {
    const char* host = ssh_message_channel_request_open_destination(message);
    const int port = ssh_message_channel_request_open_destination_port(message);
    // The target is connected before the channel is accepted, so an unreachable target shows up at
    // the client as a refused channel and not as one that opens and closes.
    const int fd = host != nullptr ? ConnectLoopback(host, port) : -1;
    if (fd < 0) {
      server->Log("channel refused: target not reachable");
      ssh_message_reply_default(message);
      return 0;
    }
    ssh_channel channel = ssh_message_channel_request_open_reply_accept(message);
    if (channel == nullptr) {
      close(fd);
      return 0;
    }
    // May grow the vector while Serve is walking it, which invalidates references into it.
    state->forwards.push_back({channel, fd, false});
    ++server->channelsOpened;
    server->Log("channel opened to port " + std::to_string(port));
    return 0;
  }
  // Sessions, shells, exec and remote forwarding are not offered.
  return 1;
}

// Resets both members, so a second call does nothing. The null channel is also the mark by which
// Serve removes the entry.
void CloseForward(Forward& forward) {
  if (forward.channel != nullptr) {
    ssh_channel_close(forward.channel);
    ssh_channel_free(forward.channel);
    forward.channel = nullptr;
  }
  if (forward.fd >= 0) close(forward.fd);
  forward.fd = -1;
}

}  // namespace

bool SshServer::Impl::LoadKey() {
  const std::string& path = options.hostKeyPath;
  // An existing file that can't be imported makes the start fail; it is not overwritten with a new
  // key.
  if (!path.empty() && access(path.c_str(), F_OK) == 0) {
    return ssh_pki_import_privkey_file(path.c_str(), nullptr, nullptr, nullptr, &key) == SSH_OK;
  }
  if (ssh_pki_generate(SSH_KEYTYPE_ECDSA_P256, 0, &key) != SSH_OK) return false;
  if (path.empty()) return true;
  // Masks group and other bits while the file is created, so it is never readable by others, not
  // even briefly. The umask belongs to the whole process, so the old one is put back right after
  // the export.
  const mode_t old = umask(077);
  const int rc = ssh_pki_export_privkey_file(key, nullptr, nullptr, nullptr, path.c_str());
  umask(old);
  return rc == SSH_OK;
}

void SshServer::Impl::AcceptLoop() {
  const int listenFd = ssh_bind_get_fd(bind);
  while (!stopping.load()) {
    pollfd p{listenFd, POLLIN, 0};
    // Waiting here with a timeout, and not inside ssh_bind_accept, lets the loop look at the
    // stopping flag when nobody connects.
    if (poll(&p, 1, kLoopMs) <= 0) continue;
    ssh_session session = ssh_new();
    if (session == nullptr) continue;
    // Only takes the TCP connection. The key exchange runs later in Serve, so a slow client
    // doesn't hold up the next one.
    if (ssh_bind_accept(bind, session) != SSH_OK) {
      ssh_free(session);
      continue;
    }
    std::lock_guard<std::mutex> guard(lock);
    // Counted before the thread exists, so its decrement can't come first and take the count below
    // zero. Stalled connections count too.
    ++sessionsRunning;
    sessions.emplace_back([this, session] {
      Serve(session);
      --sessionsRunning;
    });
  }
}

void SshServer::Impl::Serve(ssh_session session) {
  const int fd = ssh_get_fd(session);
  // Read once per connection: a later Stall call changes neither a session already past this point
  // nor one already held here.
  if (stall.load()) {
    // Holds the connection without a word, as a server that hangs in its greeting.
    Log("stalling a connection");
    while (!stopping.load()) {
      pollfd p{fd, POLLIN, 0};
      char byte;
      // Peeking leaves the client's bytes in the socket; a result of zero or less means the peer
      // closed or the connection failed.
      if (poll(&p, 1, kLoopMs) > 0 && recv(fd, &byte, 1, MSG_PEEK) <= 0) break;
    }
    ssh_free(session);
    return;
  }
  long timeout = 10;
  // In seconds; bounds libssh's blocking calls, so a silent client can't hold the key exchange,
  // and with it Stop, forever.
  ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout);
  ssh_set_auth_methods(session, SSH_AUTH_METHOD_PASSWORD);
  SessionState state;
  state.server = this;
  ssh_server_callbacks_struct callbacks{};
  callbacks.userdata = &state;
  callbacks.auth_password_function = OnPassword;
  // Fills in the struct's size, by which libssh tells which callbacks it has. libssh keeps
  // pointers to this struct and to the state, so both locals must outlive the session, which is
  // freed before Serve returns.
  ssh_callbacks_init(&callbacks);
  ssh_set_server_callbacks(session, &callbacks);
  ssh_set_message_callback(session, OnMessage, &state);
  // The callbacks are in place before the key exchange: a request that arrives with its last packet is
  // handled, not queued where no one reads it.
  if (ssh_handle_key_exchange(session) != SSH_OK) {
    Log(std::string("key exchange failed: ") + ssh_get_error(session));
    ssh_free(session);
    return;
  }
  ssh_event event = ssh_event_new();
  ssh_event_add_session(event, session);
  const uint64_t startGeneration = dropGeneration.load();
  uint64_t seenGeneration = startGeneration;
  std::vector<char> buffer(kChunk);
  std::vector<pollfd> fds;
  while (!stopping.load()) {
    fds.clear();
    // Entry 0 is the session's socket, so the forward at index i has its events at index i + 1.
    fds.push_back({fd, POLLIN, 0});
    for (const Forward& f : state.forwards) fds.push_back({f.fd, POLLIN, 0});
    poll(fds.data(), fds.size(), kLoopMs);
    // Doesn't wait, as the poll above already did. OnPassword and OnMessage run from in here, so a
    // forward may be added after the poll list was built.
    if (ssh_event_dopoll(event, 0) == SSH_ERROR && !ssh_is_connected(session)) break;
    if (dropGeneration.load() != seenGeneration) {
      // Several drops between two turns count as one, since the latest value is taken over at
      // once.
      seenGeneration = dropGeneration.load();
      for (Forward& f : state.forwards) CloseForward(f);
      if (!state.forwards.empty()) Log("channels dropped");
      state.forwards.clear();
      continue;
    }
    // Channel to target: what the client sent. Reading and writing may handle a new channel's request,
    // which grows the list: forwards are reached by index, and only those polled above have events.
    const size_t polled = fds.size() - 1;
    for (size_t i = 0; i < state.forwards.size(); ++i) {
      bool done = false;
      for (;;) {
        // Drains the channel until nothing is left. EOF is looked at only after that, so the last
        // bytes a client sends before closing still reach the target.
        const int n = ssh_channel_read_nonblocking(state.forwards[i].channel, buffer.data(), kChunk, 0);
        if (n > 0) {
          if (!SendAll(state.forwards[i].fd, buffer.data(), static_cast<size_t>(n))) done = true;
          continue;
        }
        ssh_channel channel = state.forwards[i].channel;
        if (n < 0 || ssh_channel_is_eof(channel) || ssh_channel_is_closed(channel)) done = true;
        break;
      }
      // Target to channel: what the target answered.
      const short events = i < polled ? fds[i + 1].revents : 0;
      if (!done && (events & (POLLIN | POLLHUP | POLLERR)) != 0) {
        // At most one chunk per forward and turn, so a busy target doesn't keep the others
        // waiting.
        const ssize_t n = recv(state.forwards[i].fd, buffer.data(), kChunk, 0);
        if (n > 0) {
          if (ssh_channel_write(state.forwards[i].channel, buffer.data(), static_cast<uint32_t>(n)) != n) done = true;
        } else {
          // An end from either side closes the whole forward; no half-open connection is kept.
          done = true;
        }
      }
      if (done) CloseForward(state.forwards[i]);
    }
    // Removed only after the loop: erasing inside it would shift later forwards away from their
    // poll entries.
    std::erase_if(state.forwards, [](const Forward& f) { return f.channel == nullptr; });
    if (!ssh_is_connected(session)) break;
  }
  // Channels are freed before the session, because ssh_free releases the ones a session still has.
  // The session likewise leaves the event before either is freed.
  for (Forward& f : state.forwards) CloseForward(f);
  ssh_event_remove_session(event, session);
  ssh_event_free(event);
  ssh_disconnect(session);
  ssh_free(session);
}

SshServer::SshServer(SshServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

SshServer::~SshServer() { Stop(); }

bool SshServer::Start(int port) {
  Impl& s = *impl_;
  // A running server reports success and keeps its port, whatever port is asked for now.
  if (s.bind != nullptr) return true;
  if (s.key == nullptr && !s.LoadKey()) {
    s.Log("host key could not be loaded or made");
    return false;
  }
  s.bind = ssh_bind_new();
  const char* address = "127.0.0.1";
  ssh_bind_options_set(s.bind, SSH_BIND_OPTIONS_BINDADDR, address);
  ssh_bind_options_set(s.bind, SSH_BIND_OPTIONS_BINDPORT, &port);
  // The bind takes ownership of the key it imports; the server keeps its own copy for the fingerprint.
  ssh_bind_options_set(s.bind, SSH_BIND_OPTIONS_IMPORT_KEY, ssh_key_dup(s.key));
  if (!s.options.ciphers.empty()) {
    ssh_bind_options_set(s.bind, SSH_BIND_OPTIONS_CIPHERS_C_S, s.options.ciphers.c_str());
    ssh_bind_options_set(s.bind, SSH_BIND_OPTIONS_CIPHERS_S_C, s.options.ciphers.c_str());
  }
  if (!s.options.macs.empty()) {
    ssh_bind_options_set(s.bind, SSH_BIND_OPTIONS_HMAC_C_S, s.options.macs.c_str());
    ssh_bind_options_set(s.bind, SSH_BIND_OPTIONS_HMAC_S_C, s.options.macs.c_str());
  }
  if (ssh_bind_listen(s.bind) != SSH_OK) {
    s.Log(std::string("listen failed: ") + ssh_get_error(s.bind));
    ssh_bind_free(s.bind);
    s.bind = nullptr;
    return false;
  }
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  // Asks the socket for its port, since with port 0 the system picked one.
  getsockname(ssh_bind_get_fd(s.bind), reinterpret_cast<sockaddr*>(&sa), &len);
  s.port = ntohs(sa.sin_port);
  // Cleared before the thread starts: after an earlier Stop it is still true, and the accept loop
  // would end at once.
  s.stopping = false;
  s.acceptThread = std::thread([&s] { s.AcceptLoop(); });
  return true;
}

void SshServer::Stop() {
  Impl& s = *impl_;
  s.stopping = true;
  // Joined first, so that no session can be added once the list is taken below.
  if (s.acceptThread.joinable()) s.acceptThread.join();
  std::list<std::thread> sessions;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    sessions.swap(s.sessions);
  }
  for (std::thread& t : sessions) t.join();
  if (s.bind != nullptr) ssh_bind_free(s.bind);
  s.bind = nullptr;
  if (s.key != nullptr) ssh_key_free(s.key);
  // A later Start loads the key again: the same one from a host key file, a fresh one without a
  // path.
  s.key = nullptr;
}

int SshServer::Port() const { return impl_->port; }

// All zeros when there is no key, as before Start or after Stop, or when libssh fails.
std::array<uint8_t, 32> SshServer::HostKeySha256() const {
  std::array<uint8_t, 32> out{};
  ssh_key pub = nullptr;
  if (impl_->key == nullptr || ssh_pki_export_privkey_to_pubkey(impl_->key, &pub) != SSH_OK) return out;
  unsigned char* hash = nullptr;
  size_t len = 0;
  if (ssh_get_publickey_hash(pub, SSH_PUBLICKEY_HASH_SHA256, &hash, &len) == 0 && len == out.size()) {
    std::memcpy(out.data(), hash, len);
  }
  ssh_clean_pubkey_hash(&hash);
  ssh_key_free(pub);
  return out;
}

// Empty without a key. The port is the one Start found, so the line is meaningful only while the
// server runs.
std::string SshServer::KnownHostsLine() const {
  char* base64 = nullptr;
  if (impl_->key == nullptr || ssh_pki_export_pubkey_base64(impl_->key, &base64) != SSH_OK) return {};
  std::string line = "[127.0.0.1]:" + std::to_string(impl_->port) + " " +
                     ssh_key_type_to_char(ssh_key_type(impl_->key)) + " " + base64;
  ssh_string_free_char(base64);
  return line;
}

// Applies to passwords checked from now on; sessions already logged in go on.
void SshServer::RefuseLogins(bool refuse) { impl_->refuse = refuse; }
void SshServer::DropChannels() { ++impl_->dropGeneration; }
void SshServer::Stall(bool stall) { impl_->stall = stall; }
int SshServer::LoginsAccepted() const { return impl_->loginsAccepted.load(); }
int SshServer::LoginsRefused() const { return impl_->loginsRefused.load(); }
int SshServer::ChannelsOpened() const { return impl_->channelsOpened.load(); }
int SshServer::SessionsRunning() const { return impl_->sessionsRunning.load(); }

}  // namespace zu::sshd
