#include "demoservice/demo_service.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "crypto.h"
#include "state.h"
#include "wait_until.h"
#include "wire.h"

namespace zu::demo {
namespace {

// Writes through a temporary file so a reader never sees half a file.
bool WriteFileAtomically(const std::string& path, const std::string& text, mode_t mode) {
  const std::string temp = path + ".temp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    if (!out) return false;
  }
  ::chmod(temp.c_str(), mode);
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

struct PemObjects {
  X509* cert = nullptr;
  EVP_PKEY* key = nullptr;
  ~PemObjects() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

bool ReadPem(const crypto::Certificate& pem, PemObjects& out) {
  BIO* certBio = BIO_new_mem_buf(pem.certPem.data(), static_cast<int>(pem.certPem.size()));
  BIO* keyBio = BIO_new_mem_buf(pem.keyPem.data(), static_cast<int>(pem.keyPem.size()));
  if (certBio) out.cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
  if (keyBio) out.key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
  BIO_free(certBio);
  BIO_free(keyBio);
  return out.cert && out.key;
}

}  // namespace

struct DemoService::Impl {
  explicit Impl(DemoOptions options) : state(std::move(options)) {}

  ServiceState state;
  std::unique_ptr<httplib::Server> http;
  std::unique_ptr<httplib::SSLServer> https;
  std::thread httpThread, httpsThread;
  int httpPort = 0;
  int httpsPort = 0;
  std::string workDir;
  bool ownsWorkDir = false;
  std::string certFile;
  bool running = false;

  void Configure(httplib::Server& server) {
    const int threads = state.options.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server.set_keep_alive_max_count(100000);
    // Clients keep their connections open between requests; a stopping service
    // waits for its idle ones, so they are let go after a second.
    server.set_keep_alive_timeout(1);
    // Replies go out as headers and body in two writes; without this a keep-alive
    // client waits for its delayed acknowledgement on every request.
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(64 * 1024 * 1024);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Dispatch(state, req, res); };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
  }

  bool Bind(httplib::Server& server, int wanted, int& port) {
    if (wanted == 0) {
      port = server.bind_to_any_port(state.options.host);
      return port > 0;
    }
    port = wanted;
    return server.bind_to_port(state.options.host, wanted);
  }

  bool PrepareWorkDir() {
    workDir = state.options.workDir;
    if (workDir.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "zu-demo-XXXXXX").string();
      if (!::mkdtemp(pattern.data())) return false;
      workDir = pattern;
      ownsWorkDir = true;
    } else {
      std::error_code ec;
      std::filesystem::create_directories(workDir, ec);
      if (ec) return false;
    }
    return true;
  }

  bool StartHttps() {
    auto pem = crypto::MakeSelfSignedCertificate();
    if (!pem) return false;
    certFile = (std::filesystem::path(workDir) / "demo-service-cert.pem").string();
    const std::string keyFile = (std::filesystem::path(workDir) / "demo-service-key.pem").string();
    if (!WriteFileAtomically(certFile, pem->certPem, 0644) || !WriteFileAtomically(keyFile, pem->keyPem, 0600))
      return false;
    PemObjects objects;
    if (!ReadPem(*pem, objects)) return false;
    https = std::make_unique<httplib::SSLServer>(objects.cert, objects.key);
    if (!https->is_valid()) return false;
    Configure(*https);
    if (!Bind(*https, state.options.httpsPort, httpsPort)) return false;
    httpsThread = std::thread([this] { https->listen_after_bind(); });
    return true;
  }

  bool Start() {
    // A dropped connection must not end the process when the library writes to it afterwards.
    ::signal(SIGPIPE, SIG_IGN);
    state.stopping = false;
    crypto::RsaKeyPair service{state.options.servicePrivateKey, state.options.servicePublicKey};
    crypto::RsaKeyPair reply{state.options.replyPrivateKey, state.options.replyPublicKey};
    if (!state.keys.Init(service, reply, state.options.rsaBits) || !PrepareWorkDir()) return false;
    http = std::make_unique<httplib::Server>();
    Configure(*http);
    if (!Bind(*http, state.options.httpPort, httpPort)) return false;
    httpThread = std::thread([this] { http->listen_after_bind(); });
    if (state.options.httpsPort >= 0 && !StartHttps()) return false;
    while ((http && !http->is_running()) || (https && !https->is_running()))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.watchdog.Start({httpPort, httpsPort}, state.options.requestTimeoutMs);
    state.cloudDisk.SetRoot((std::filesystem::path(workDir) / "cloud-disk").string());
    state.market.SetAppsFolder(state.options.padAppsFolder);
    state.workDir = workDir;
    state.imageBaseUrl = https ? "https://" + state.options.host + ":" + std::to_string(httpsPort)
                               : "http://" + state.options.host + ":" + std::to_string(httpPort);
    running = true;
    state.accounts.SetWebBase(https ? "https://" + state.options.host + ":" + std::to_string(httpsPort)
                                    : "http://" + state.options.host + ":" + std::to_string(httpPort));
    return true;
  }

  void Stop() {
    {
      std::lock_guard lock(state.waitMutex);
      state.stopping = true;
    }
    state.waitCv.notify_all();
    state.watchdog.Stop();
    if (http) http->stop();
    if (https) https->stop();
    if (httpThread.joinable()) httpThread.join();
    if (httpsThread.joinable()) httpsThread.join();
    http.reset();
    https.reset();
    if (ownsWorkDir) {
      std::error_code ec;
      std::filesystem::remove_all(workDir, ec);
      ownsWorkDir = false;
    }
    running = false;
  }
};

DemoService::DemoService() : DemoService(DemoOptions{}) {}
DemoService::DemoService(DemoOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
DemoService::~DemoService() { Stop(); }

bool DemoService::Start() {
  if (impl_->running) return true;
  if (impl_->Start()) return true;
  impl_->Stop();
  return false;
}

void DemoService::Stop() { impl_->Stop(); }
bool DemoService::Running() const { return impl_->running; }
int DemoService::HttpPort() const { return impl_->httpPort; }
int DemoService::HttpsPort() const { return impl_->httpsPort; }
std::string DemoService::HttpBaseUrl() const {
  return "http://" + impl_->state.options.host + ":" + std::to_string(impl_->httpPort);
}
std::string DemoService::HttpsBaseUrl() const {
  return "https://" + impl_->state.options.host + ":" + std::to_string(impl_->httpsPort);
}
std::string DemoService::CertificateFile() const { return impl_->certFile; }
Model& DemoService::Model() { return impl_->state.model; }
AccountData& DemoService::Accounts() { return impl_->state.accounts; }
SupportDesk& DemoService::Support() { return impl_->state.support; }
TaskDesk& DemoService::Tasks() { return impl_->state.tasks; }
PadUploadDesk& DemoService::PadUploads() { return impl_->state.padUploads; }
PurchaseStore& DemoService::Purchases() { return impl_->state.purchases; }
const DemoOptions& DemoService::Options() const { return impl_->state.options; }
PadLiveSource DemoService::LiveSourceOf(const std::string& padCode) const {
  std::lock_guard lock(impl_->state.liveMutex);
  auto it = impl_->state.liveSources.find(padCode);
  return it == impl_->state.liveSources.end() ? PadLiveSource{} : it->second;
}
void DemoService::SetLiveSourceListener(LiveSourceListener listener) {
  std::lock_guard lock(impl_->state.liveMutex);
  impl_->state.liveListener = std::move(listener);
}

int64_t DemoService::AddUploadedApp(int64_t userId, const std::string& fileName, const std::string& packageName,
                                    int64_t fileSize) {
  CloudFile file;
  file.fileName = fileName;
  file.packageName = packageName;
  file.fileSize = fileSize;
  file.createTime = file.finishTime = wire::NowMs();
  return impl_->state.cloudDisk.AddFinished(userId, file);
}

int64_t DemoService::AddCloudFile(int64_t userId, const std::string& fileName, int64_t fileSize) {
  return AddUploadedApp(userId, fileName, "", fileSize);
}

std::string DemoService::PrivateKeyForClients() const { return impl_->state.keys.Reply().privateBody; }
std::string DemoService::PublicKeyForClients() const { return impl_->state.keys.Service().publicBody; }
std::string DemoService::ServicePublicKeyPem() const {
  return crypto::BodyToPem(impl_->state.keys.Service().publicBody, false);
}
int DemoService::KeyGeneration() const { return impl_->state.keys.Generation(); }
void DemoService::ExpireKeyOnNextCall() { impl_->state.keys.ArmExpiry(); }

void DemoService::SetFault(const std::string& path, const Fault& fault) { impl_->state.faults.Set(path, fault); }
void DemoService::ClearFault(const std::string& path) { impl_->state.faults.Clear(path); }
void DemoService::ClearFaults() { impl_->state.faults.ClearAll(); }

bool DemoService::SetReply(const std::string& path, const std::string& dataJson, bool needsUser) {
  auto data = wire::Parse(dataJson);
  if (!data) return false;
  std::lock_guard lock(impl_->state.repliesMutex);
  impl_->state.replies[path] = ServiceState::SetReply{*data, needsUser};
  return true;
}

void DemoService::ClearReply(const std::string& path) {
  std::lock_guard lock(impl_->state.repliesMutex);
  impl_->state.replies.erase(path);
}

DemoService::DirectReply DemoService::Handle(const std::string& method, const std::string& target,
                                             const std::vector<std::pair<std::string, std::string>>& headers,
                                             const std::string& body) {
  httplib::Request req;
  req.method = method;
  req.target = target;
  req.path = target.substr(0, target.find('?'));
  for (const auto& [name, value] : headers) req.headers.emplace(name, value);
  req.body = body;
  httplib::Response res;
  Dispatch(impl_->state, req, res);
  return DirectReply{res.status, res.body};
}

std::vector<RecordedRequest> DemoService::Requests() const {
  std::lock_guard lock(impl_->state.recordsMutex);
  return impl_->state.records.Items();
}

std::vector<RecordedRequest> DemoService::Requests(const std::string& path) const {
  std::vector<RecordedRequest> out;
  for (auto& r : Requests())
    if (r.path == path) out.push_back(std::move(r));
  return out;
}

bool DemoService::WaitForRequests(const std::string& path, size_t count, int timeoutMs) const {
  auto& state = impl_->state;
  auto enough = [&] {
    size_t n = 0;
    state.records.ForEach([&](const RecordedRequest& r) { n += r.path == path; });
    return n >= count;
  };
  std::unique_lock lock(state.recordsMutex);
  return state.recordsCv.wait_for(lock, zu::testkit::Deadline(std::chrono::milliseconds(timeoutMs)), enough);
}

void DemoService::ClearRequests() {
  std::lock_guard lock(impl_->state.recordsMutex);
  impl_->state.records.Clear();
}

}  // namespace zu::demo
