// Each pad's sockets: a TCP listener per connect kind and the UDP peer of the WebSocket kind.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "simulator_impl.h"

namespace zu::padsim {
namespace {

// Gives a reference so that Bind can store the port it got, and a later opening of the slot asks
// for that same port.
int& PortOf(PadPorts& ports, int slot) {
  switch (slot) {
    case 0: return ports.oldTcp;
    case 1: return ports.newTcp;
    case 2: return ports.webSocket;
    default: return ports.udp;
  }
}

// A bound socket on host:port (0: a free port), its port written back; -1 when it cannot be had.
// A stream socket listens unless `listening` is false.
int Bind(const std::string& host, int type, int& port, bool listening = true) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
  const int fd = socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (type == SOCK_STREAM && listening && listen(fd, 64) != 0)) {
    close(fd);
    return -1;
  }
  // For port 0 the kernel has picked a number, which is read back here.
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

// Slots 0 to 2 are TCP and slot 3 is UDP. Opening an open slot changes nothing and succeeds.
bool Simulator::Impl::OpenListener(Pad& pad, int slot) {
  int& fd = slot == 3 ? pad.udpFd : pad.listenFd[slot];
  uint64_t& token = slot == 3 ? pad.udpToken : pad.listenToken[slot];
  if (fd >= 0) return true;
  // A held socket is already bound, so listening on it opens the slot without letting go of the
  // port in between.
  if (slot < 3 && pad.heldFd[slot] >= 0) {
    if (listen(pad.heldFd[slot], 64) != 0) return false;
    fd = pad.heldFd[slot];
    pad.heldFd[slot] = -1;
  } else {
    fd = Bind(options.host, slot == 3 ? SOCK_DGRAM : SOCK_STREAM, PortOf(pad.ports, slot));
  }
  if (fd < 0) return false;
  // The token ties an epoll event to its entry in listeners; a reopened slot gets a new one.
  token = nextToken++;
  listeners[token] = Listener{pad.config.padCode, slot};
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = token;
  epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev);
  return true;
}

void Simulator::Impl::CloseListener(Pad& pad, int slot) {
  int& fd = slot == 3 ? pad.udpFd : pad.listenFd[slot];
  uint64_t& token = slot == 3 ? pad.udpToken : pad.listenToken[slot];
  if (slot < 3 && pad.heldFd[slot] >= 0) {
    close(pad.heldFd[slot]);
    pad.heldFd[slot] = -1;
  }
  if (fd < 0) return;
  // Leaves epoll while the descriptor is still valid, since its number can be reused once closed.
  epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
  close(fd);
  fd = -1;
  listeners.erase(token);
  token = 0;
}

// Keeps a TCP port bound while refusing connections. The state is read first because CloseListener
// resets it, and the close must precede Bind, which asks for the same port. The UDP slot is just
// closed.
void Simulator::Impl::HoldListener(Pad& pad, int slot) {
  const bool listening = slot < 3 && pad.listenFd[slot] >= 0;
  CloseListener(pad, slot);
  if (listening) pad.heldFd[slot] = Bind(options.host, SOCK_STREAM, PortOf(pad.ports, slot), false);
}

}  // namespace zu::padsim
