// The one place that sets up an HTTP(S) transfer: the deployment's service
// address and trusted certificates, verification, time-outs, proxy, and the
// connections shared by the transfers of one thread.
#pragma once

#include <atomic>
#include <string>

typedef void CURL;

namespace util {

// Deployment settings of every transfer. Each is read from the deployment
// file's "Deployment" section or from the ZU_<KEY> environment variable.
namespace transfer {
// "service_url" (or "service_url_<env>" when set for that environment),
// without a trailing slash; empty when none is configured.
std::string ServiceUrl(int env);
// Extra certificate authority file trusted besides the system store
// ("service_ca_file"); empty for none. Verification stays on either way.
std::string CaFile();
void SetCaFile(const std::string& path);
// The certificate file and proxy are read once; this reads them again at the next transfer, for a
// deployment file replaced while the program runs (the tests' own deployments).
void ReloadSettings();
// Proxy of every transfer ("service_proxy"); empty leaves libcurl's own
// proxy variables in charge.
std::string Proxy();
// A collector's address: its own setting when configured, else the service
// address followed by pathOnService, else the built-in default.
std::string CollectorUrl(const std::string& key, const std::string& pathOnService);
}  // namespace transfer

struct TransferOptions {
  long connectTimeoutSeconds = 0;           // 0 keeps libcurl's default
  long timeoutSeconds = 0;                  // 0 for none
  bool abortAtExit = false;                 // ends the transfer once the program is quitting
  const std::atomic<bool>* stop = nullptr;  // ends the transfer once set (a loader's stop)
  bool followRedirects = false;
};

// One easy handle, set up for the deployment; the caller adds what the
// transfer sends and where the reply goes. Never shared between threads.
class HttpTransfer {
 public:
  explicit HttpTransfer(const TransferOptions& options = {});
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  explicit operator bool() const { return curl_ != nullptr; }
  CURL* Handle() const { return curl_; }
  // The libcurl result code of the transfer.
  int Perform();
  // HTTP status of the finished transfer; 0 when none came.
  long Status() const;

 private:
  const TransferOptions options_;
  CURL* curl_ = nullptr;
};

// While one lives, the transfers of its thread share connections, TLS
// sessions and name look-ups (never cookies) and run on one multi handle; its
// end closes the idle connections. A pool's worker holds one for its whole run.
class TransferShareScope {
 public:
  TransferShareScope();
  ~TransferShareScope();
  TransferShareScope(const TransferShareScope&) = delete;
  TransferShareScope& operator=(const TransferShareScope&) = delete;

 private:
  void* share_ = nullptr;
  void* multi_ = nullptr;
  void* outerShare_ = nullptr;
  void* outerMulti_ = nullptr;
};

}  // namespace util
