// Loopback ends that move bytes for tunnel tests and benchmarks: an echo, a sink that counts what it
// receives, and a source that sends a given number of bytes to each connection and then closes.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>

namespace zu::testkit {

class ByteEnd {
 public:
  enum class Mode { kEcho, kSink, kSource };
  explicit ByteEnd(Mode mode, std::uint64_t sourceBytes = 0);
  ~ByteEnd();  // stops
  ByteEnd(const ByteEnd&) = delete;
  ByteEnd& operator=(const ByteEnd&) = delete;

  bool Start();  // listens on a free loopback port
  void Stop();   // closes the listener and every connection; joins the threads
  int Port() const { return port_; }
  std::uint64_t BytesReceived() const { return received_.load(); }
  int Connections() const { return connections_.load(); }

 private:
  void Serve(int fd);

  Mode mode_;
  std::uint64_t sourceBytes_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> received_{0};
  std::atomic<int> connections_{0};
  std::thread acceptThread_;
  std::mutex lock_;
  std::list<std::thread> threads_;  // under lock_
  std::list<int> fds_;              // under lock_
};

// A blocking loopback client socket connected to the port; -1 on failure.
int ConnectLoopback(int port);

}  // namespace zu::testkit
