/*
 * Serves GET and POST on any path from an httplib server running on a thread the object owns. The
 * constructor's handler copies a request into a RecordedRequest, picks the reply, appends the
 * request to the list and wakes waiters. A route for the exact path wins over the general handler,
 * which wins over the fixed status and body. One mutex guards this scripting and the list, so a
 * test may change replies while the server runs.
 */
#include "loopback_http_server.h"

#include <httplib.h>

#include <chrono>

#include "wait_until.h"

namespace zu::testkit {

struct LoopbackHttpServer::Impl {
  httplib::Server server;
  std::thread thread;
  std::mutex m;
  std::condition_variable cv;
  std::vector<RecordedRequest> requests;
  int status = 200;
  std::string body = "ok";
  std::function<std::pair<int, std::string>(const RecordedRequest&)> handler;
  std::map<std::string, std::function<HttpReply(const RecordedRequest&)>> routes;
};

LoopbackHttpServer::LoopbackHttpServer() : impl_(std::make_unique<Impl>()) {
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.body = req.body;
    // A header sent twice with the same spelling keeps just its last value, as the map holds one
    // per name.
    for (const auto& [k, v] : req.headers) r.headers[k] = v;
    for (const auto& [k, f] : req.files) r.parts.push_back({f.name, f.filename, f.content});
    std::function<HttpReply(const RecordedRequest&)> route;
    HttpReply answer;
    {
      std::lock_guard<std::mutex> lock(impl_->m);
      auto it = impl_->routes.find(r.path);
      if (it != impl_->routes.end()) {
        // Copied out so the call can come after the lock is released. The general handler below
        // runs under the lock, so it must not call Requests() or another locking method: that
        // would deadlock.
        route = it->second;
      } else {
        auto [status, body] = impl_->handler ? impl_->handler(r) : std::make_pair(impl_->status, impl_->body);
        answer.status = status;
        answer.body = std::move(body);
      }
      // Recorded before the reply goes out, so WaitForRequests can return while a slow route is
      // still working.
      impl_->requests.push_back(r);
    }
    impl_->cv.notify_all();
    if (route) answer = route(r);
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    if (!answer.chunked) {
      res.set_content(answer.body, answer.contentType);
      return;
    }
    res.set_chunked_content_provider(answer.contentType,
                                     [body = std::move(answer.body)](size_t, httplib::DataSink& sink) {
                                       sink.write(body.data(), body.size());
                                       sink.done();
                                       return true;
                                     });
  };
  impl_->server.Post(".*", handle);
  impl_->server.Get(".*", handle);
  // Clients' pools keep connections open; stopping waits for idle ones this long.
  impl_->server.set_keep_alive_timeout(1);
  // Binding comes first so that port_ is known before the thread starts listening.
  port_ = impl_->server.bind_to_any_port("127.0.0.1");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // stop() makes listen_after_bind return, which lets the join finish; the thread uses impl_, so
  // it must end before impl_ is destroyed.
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string LoopbackHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackHttpServer::SetReply(int status, const std::string& body) {
  std::lock_guard<std::mutex> lock(impl_->m);
  impl_->status = status;
  impl_->body = body;
}

void LoopbackHttpServer::SetHandler(std::function<std::pair<int, std::string>(const RecordedRequest&)> handler) {
  std::lock_guard<std::mutex> lock(impl_->m);
  impl_->handler = std::move(handler);
}

void LoopbackHttpServer::Route(const std::string& path, std::function<HttpReply(const RecordedRequest&)> handler) {
  std::lock_guard<std::mutex> lock(impl_->m);
  impl_->routes[path] = std::move(handler);
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() {
  std::lock_guard<std::mutex> lock(impl_->m);
  return impl_->requests;
}

bool LoopbackHttpServer::WaitForRequests(size_t n, int timeoutMs) {
  std::unique_lock<std::mutex> lock(impl_->m);
  // Counts requests since construction, so those that arrived before the call satisfy it at once.
  return impl_->cv.wait_for(lock, Deadline(std::chrono::milliseconds(timeoutMs)),
                            [&] { return impl_->requests.size() >= n; });
}

}  // namespace zu::testkit
