// A small HTTP server on 127.0.0.1 (a free port) for tests: records every
// request and answers with a scripted status, or per path from a handler.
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

struct HttpReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  bool chunked = false;                             // sent with chunked transfer encoding
  std::map<std::string, std::string> headers = {};  // extra reply headers, e.g. a redirect's Location
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;
  std::string Url(const std::string& path) const { return BaseUrl() + path; }
  int Port() const { return port_; }
  // Status and body of every answer to POST/GET on any path (200 "ok" at first).
  void SetReply(int status, const std::string& body = "ok");
  // Full control: answers (status, body) for a request.
  void SetHandler(std::function<std::pair<int, std::string>(const RecordedRequest&)> handler);
  // Answers GET and POST of exactly this path. The handler runs on a server
  // thread without the server's lock, so it may wait (a slow page).
  void Route(const std::string& path, std::function<HttpReply(const RecordedRequest&)> handler);
  std::vector<RecordedRequest> Requests();
  // Waits (real time, stretched by the build's deadline factor) until at least n requests arrived.
  bool WaitForRequests(size_t n, int timeoutMs = 5000);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace zu::testkit
