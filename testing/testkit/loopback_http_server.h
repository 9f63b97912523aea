// A small HTTP server on 127.0.0.1 (a free port) for tests: records every
// request and answers with a scripted status.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zu::testkit {

struct RecordedPart {
  std::string name;
  std::string filename;
  std::string content;
};

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string body;
  std::map<std::string, std::string> headers;
  std::vector<RecordedPart> parts;  // multipart form fields and files
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;
  int Port() const { return port_; }
  // Status and body of every answer to POST/GET on any path (200 "ok" at first).
  void SetReply(int status, const std::string& body = "ok");
  // Full control: answers (status, body) for a request.
  void SetHandler(std::function<std::pair<int, std::string>(const RecordedRequest&)> handler);
  std::vector<RecordedRequest> Requests();
  // Waits (real time) until at least n requests arrived.
  bool WaitForRequests(size_t n, int timeoutMs = 5000);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace zu::testkit
