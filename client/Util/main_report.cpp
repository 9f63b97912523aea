#include "main_report.h"

#include <curl/curl.h>

#include "curl_sink.h"
#include "deployment.h"
#include "http_transfer.h"
#include "json_text.h"
#include "sys_info.h"
#include "win/clock.h"

MainReport::MainReport() : BaseThread("main_report") {}

MainReport::~MainReport() {
  ending_.store(true);
  Stop();
  for (auto* r : queue_) delete r;
}

int MainReport::Enqueue(MetricRecord* record) {
  if (!record) return -1;
  {
    std::lock_guard<std::mutex> lock(lock_);
    queue_.push_back(record);
  }
  StartOrRunAgain();
  return 0;
}

size_t MainReport::QueuedRecords() {
  std::lock_guard<std::mutex> lock(lock_);
  return queue_.size();
}

std::string MainReport::InstanceText() {
  std::lock_guard<std::mutex> lock(lock_);
  if (instance_.empty()) instance_ = util::CSysInfo::MakeGuid();
  return instance_;
}

void MainReport::SetInstanceText(const std::string& instance) {
  std::lock_guard<std::mutex> lock(lock_);
  instance_ = instance;
}

std::string MainReport::BuildDocument(const MetricRecord& r) {
  Json::Value labels(Json::objectValue);
  labels["client"] = "PC_PRO";
  labels["errorCode"] = std::to_string(r.errorCode);
  labels["errorMsg"] = r.errorMsg;
  labels["module"] = r.category;
  if (!r.padcode.empty()) labels["padcode"] = r.padcode;
  labels["step"] = r.step;
  labels["version"] = "1.00.004";
  Json::Value metric(Json::objectValue);
  metric["custom_labels"] = labels;
  metric["metric_name"] = r.category;
  metric["value"] = 1;
  Json::Value root(Json::objectValue);
  root["instance"] = InstanceText();
  root["job_name"] = r.category;
  root["metrics"].append(metric);
  root["push_method"] = "push";
  return util::CompactJson(root);
}

int MainReport::Send(const MetricRecord& record) {
  if (record.category.empty()) return -1;
  const std::string doc = BuildDocument(record);
  const std::string url = util::transfer::CollectorUrl(util::deployment::kMetricsBaseUrl, "") + "/monitor/MetricPush";
  util::TransferOptions options;
  options.connectTimeoutSeconds = 3000;  // seconds, as the service has always used
  util::HttpTransfer transfer(options);
  if (!transfer) return -1;
  CURL* curl = transfer.Handle();
  std::string reply;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, doc.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(doc.size()));
  curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, util::AppendToString);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  const int rc = transfer.Perform();
  return rc == CURLE_OK && transfer.Status() == 200 ? 0 : -1;
}

void MainReport::DoRun() {
  int budget = kIdleBudget;
  while (budget > 0 && !ending_.load()) {
    MetricRecord* record = nullptr;
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (!queue_.empty()) {
        record = queue_.front();
        queue_.pop_front();
      }
    }
    if (!record) {
      --budget;
      for (int i = 0; i < 10 && !ending_.load(); ++i) ::Sleep(100);
      continue;
    }
    if (--record->triesLeft < 0) {
      delete record;
    } else if (Send(*record) == 0) {
      delete record;
    } else {
      std::lock_guard<std::mutex> lock(lock_);
      queue_.push_back(record);  // behind the others
    }
  }
}

void ReportMetricEvent(const char* category, const char* step, int errorCode, const char* errorMsg,
                       const char* padcode) {
  if (!category || !*category || !step || !*step) return;
  auto* r = new MetricRecord();
  r->category = category;
  r->step = step;
  r->errorCode = errorCode;
  r->errorMsg = errorMsg ? errorMsg : "";
  r->padcode = padcode ? padcode : "";
  MainReport::Instance()->Enqueue(r);
}
