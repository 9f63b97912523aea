#include "play_request_adapter.h"

#include <json/json.h>

#include <exception>
#include <memory>

#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "NetCore/http_json_request.h"
#include "NetCore/service_data_manage.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "PlaySlot/ordered_json.h"
#include "Util/base_thread.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/report.h"
#include "PadStore/pad_data_manager.h"

namespace {

std::unique_ptr<OPERATION_DATA> NewRequest(int type, const std::string& padCode) {
  auto r = std::make_unique<OPERATION_DATA>(nullptr);
  r->requestType = type;
  r->ctxText[0] = padCode;
  return r;
}

// The answer's data: "response" of an encrypted reply, else "data".
Json::Value AnswerData(const OPERATION_DATA& event) {
  Json::Value root;
  if (!util::ParseJson(event.response, root) || !root.isObject()) return Json::Value();
  if (root.isMember("response") && !root["response"].isString()) return root["response"];
  return root["data"];
}

// A connection-information answer names one pad; a refused pad's element carries its code and text (and no
// pad code).
bool RefusedInAnswer(const OPERATION_DATA& event, int& code, std::string& text) {
  const Json::Value data = AnswerData(event);
  if (!data.isArray()) return false;
  for (const Json::Value& node : data) {
    if (!node.isObject() || util::json::Int(node, "errorCode") == 0) continue;
    code = util::json::Int(node, "errorCode");
    text = util::json::String(node, "errorMsg");
    return true;
  }
  return false;
}

// The mapping an answer names (list and save answers); 0 when it names none. The JSON sender's answer is
// the decrypted data itself, the gateway's the envelope.
std::int64_t MappingIdOf(const OPERATION_DATA& event) {
  Json::Value root;
  if (event.resultCode != 0 || !util::ParseJson(event.response, root) || !root.isObject()) return 0;
  if (!root.isMember("mappingId")) root = AnswerData(event);
  return root.isObject() ? util::json::Int64(root, "mappingId") : 0;
}

std::string Compact(const Json::Value& v) { return v.isNull() ? std::string() : util::CompactJson(v); }

}  // namespace

PlayRequestAdapter* PlayRequestAdapter::Instance() {
  static PlayRequestAdapter instance;
  return &instance;
}

PlayRequestAdapter::~PlayRequestAdapter() { Stop(); }

void PlayRequestAdapter::SetSyncHandler(SyncPlayAnswers* handler) {
  std::lock_guard<std::mutex> lock(lock_);
  handler_ = handler;
}

void PlayRequestAdapter::SetGroupSource(std::function<bool()> syncPlaying,
                                        std::function<std::vector<std::int64_t>()> groupPadIds) {
  std::lock_guard<std::mutex> lock(lock_);
  syncPlaying_ = std::move(syncPlaying);
  groupPadIds_ = std::move(groupPadIds);
}

void PlayRequestAdapter::SetErrorSink(std::function<void(const std::string&, const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(lock_);
  errorSink_ = std::move(sink);
}

void PlayRequestAdapter::SetAdbAddressSource(std::function<std::string(const std::string&)> source) {
  std::lock_guard<std::mutex> lock(lock_);
  adbAddress_ = std::move(source);
}

void PlayRequestAdapter::Queue(const std::string& padCode, std::function<void()> job) {
  std::lock_guard<std::mutex> lock(lock_);
  if (stopping_) return;
  jobs_.push_back({padCode, windowsGone_[padCode], std::move(job)});
  if (!worker_.joinable()) {
    worker_ = std::thread([this] { Run(); });
    NameStdThread(&worker_, "thread_play_request");
  }
  wake_.notify_one();
}

void PlayRequestAdapter::Run() {
  std::unique_lock<std::mutex> lock(lock_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    running_ = &job;
    lock.unlock();
    try {
      job.run();
    } catch (const std::exception& ex) {
      YXLOG_E("%s", ex.what());
    }
    lock.lock();
    running_ = nullptr;
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

bool PlayRequestAdapter::WindowWentSinceQueued(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  if (running_ == nullptr || running_->padCode != padCode || std::this_thread::get_id() != worker_.get_id())
    return false;
  return windowsGone_[padCode] != running_->window;
}

void PlayRequestAdapter::Drain() {
  std::unique_lock<std::mutex> lock(lock_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void PlayRequestAdapter::Stop() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    stopping_ = true;
    jobs_.clear();
    wake_.notify_all();
  }
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(lock_);
  stopping_ = false;
}

int PlayRequestAdapter::Send(OPERATION_DATA* record) {
  if (!record->jsonTarget.empty()) {
    HttpJsonRequest sender;
    record->resultCode = sender.Send(record);
    return record->resultCode;
  }
  record->resultCode = CServiceDataManage::Instance()->SyncReq(record);
  return record->resultCode;
}

bool PlayRequestAdapter::InProcessWindow(const std::string& padCode, SyncPlayAnswers** handler) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    *handler = handler_;
    if (!handler_) return false;
    if (syncPlaying_ && syncPlaying_()) return true;
  }
  // A group's window may answer before its group runs (the master's opens first).
  return (*handler)->HoldsWindow(padCode);
}

void PlayRequestAdapter::ShowError(const std::string& padCode, const OPERATION_DATA& event) {
  std::function<void(const std::string&, const std::string&)> sink;
  {
    std::lock_guard<std::mutex> lock(lock_);
    sink = errorSink_;
  }
  if (sink) sink(padCode, event.message);
}

void PlayRequestAdapter::ReqListKeyMapping(const std::string& padCode) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) {
    YXLOG_E("not find pad :%s", padCode.c_str());
    return;
  }
  Queue(padCode, [this, padCode, padId = pad.padId] { FetchKeyMapping(padCode, padId); });
}

void PlayRequestAdapter::FetchKeyMapping(const std::string& padCode, std::int64_t padId) {
  auto r = NewRequest(kReqListKeyMapping, padCode);
  r->AddParam("padId", std::to_string(padId));
  Send(r.get());
  OperateServiceEvent(r.get());
}

void PlayRequestAdapter::SwitchOnSavedMapping(const std::string& padCode) {
  {
    // A new window: requests its host queued before it showed are its own.
    std::lock_guard<std::mutex> lock(lock_);
    mappingOn_.erase(padCode);
  }
  // Mappings are the signed-in user's.
  if (CDataManager::Instance()->CopyUserRecord().session.empty()) return;
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) return;
  Queue(padCode, [this, padCode, padId = pad.padId] {
    // Only the mapping's id is wanted here: the window asks for the keys itself when it needs them.
    auto r = NewRequest(kReqListKeyMapping, padCode);
    r->AddParam("padId", std::to_string(padId));
    Send(r.get());
    if (const std::int64_t mappingId = MappingIdOf(*r); mappingId > 0) SwitchKeyMapping(padCode, padId, mappingId);
  });
}

void PlayRequestAdapter::ForgetWindow(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  mappingOn_.erase(padCode);
  ++windowsGone_[padCode];
}

void PlayRequestAdapter::MoveWindow(const std::string& oldPadCode, const std::string& newPadCode) {
  std::lock_guard<std::mutex> lock(lock_);
  ++windowsGone_[oldPadCode];
  if (mappingOn_.erase(oldPadCode) != 0) mappingOn_.insert(newPadCode);
}

void PlayRequestAdapter::SwitchKeyMapping(const std::string& padCode, std::int64_t padId, std::int64_t mappingId) {
  if (WindowWentSinceQueued(padCode)) return;
  {
    // A second switch would toggle the window's mapping off again.
    std::lock_guard<std::mutex> lock(lock_);
    if (!mappingOn_.insert(padCode).second) return;
  }
  auto r = NewRequest(kReqSwitchKeyMapping, padCode);
  r->AddParam("padId", std::to_string(padId));
  r->AddParam("mappingId", std::to_string(mappingId));
  Send(r.get());
  if (r->resultCode != 0) ForgetWindow(padCode);
  OperateServiceEvent(r.get());
  if (r->resultCode == 0) FetchKeyMapping(padCode, padId);
}

void PlayRequestAdapter::ReqSaveKeyMapping(const std::string& padCode, const std::string& keysJson, bool applyToGroup) {
  Json::Value keys;
  if (!util::ParseJson(keysJson, keys)) {
    YXLOG_E("%s", "key mapping is not JSON");
    return;
  }
  // The service takes the array of entries; the editor writes the mapping object that holds it.
  if (keys.isObject() && keys["keys"].isArray()) keys = Json::Value(keys["keys"]);
  Json::Value body(Json::objectValue);
  body["keys"] = keys;
  body["userPadIds"] = Json::Value();
  if (applyToGroup) {
    std::vector<std::int64_t> ids;
    SyncPlayAnswers* handler = nullptr;
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (groupPadIds_) ids = groupPadIds_();
      handler = handler_;
    }
    const std::int64_t second = handler ? handler->SecondPlayPadId() : 0;
    Json::Value list(Json::arrayValue);
    for (auto id : ids)
      if (id != second) list.append(Json::Int64(id));
    body["userPadIds"] = list;
  }
  // The service applies the mapping to the pad it names besides "userPadIds".
  PadInfo pad;
  const bool known = PadDataManager::Instance()->GetPadByCode(pad, padCode) == 0;
  Queue(padCode, [this, padCode, text = util::CompactJson(body), id = known ? pad.padId : 0,
                  padId = known ? std::to_string(pad.padId) : std::string()] {
    auto r = NewRequest(kReqSaveKeyMapping, padCode);
    if (!padId.empty()) r->AddParam("padId", padId);
    r->jsonTarget = text;
    Send(r.get());
    OperateServiceEvent(r.get());
    // The saved mapping works in the window that saved it.
    if (const std::int64_t mappingId = MappingIdOf(*r); id != 0 && mappingId > 0)
      SwitchKeyMapping(padCode, id, mappingId);
  });
}

void PlayRequestAdapter::ReqGetPadInfo(const std::string& padCode, bool refresh) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) {
    YXLOG_E("not find pad :%s", padCode.c_str());
    // A window that refreshes waits for an answer: it counts this one as refused.
    if (refresh) AnswerRefresh(padCode, -1, Json::Value(""));
    return;
  }
  Queue(padCode, [this, padCode, refresh, padId = pad.padId] {
    // A refresh needs the pad's connection information; the pad information (77) answers nothing.
    auto r = NewRequest(refresh ? kReqConnectInfo : kReqFindPadInfo, padCode);
    r->AddParam(refresh ? "padIds" : "padId", std::to_string(padId));
    Send(r.get());
    OperateServiceEvent(r.get());
  });
}

void PlayRequestAdapter::AnswerRefresh(const std::string& padCode, int code, const Json::Value& result) {
  const std::string text = play::OrderedJson().Add("code", code).Add("result", result).Text();
  SyncPlayAnswers* handler = nullptr;
  if (InProcessWindow(padCode, &handler))
    handler->MainGetPadInfo(padCode, text);
  else
    PlayWndMgr::Instance()->SendText(padCode, play::kMainPadInfo, text);
}

void PlayRequestAdapter::AnswerRefresh(const OPERATION_DATA& event) {
  const std::string& padCode = event.ctxText[0];
  if (event.resultCode != 0) {
    AnswerRefresh(padCode, event.resultCode, Json::Value(event.message));
    return;
  }
  int code = 0;
  std::string text;
  if (RefusedInAnswer(event, code, text)) {
    AnswerRefresh(padCode, code, Json::Value(text));
    return;
  }
  // The service client has put the answer's nodes into the node store.
  Json::Value record;
  if (!util::ParseJson(NodesManager::Instance()->GetControlListJson(padCode), record) || !record.isObject()) {
    YXLOG_E("not find node:%s", padCode.c_str());
    AnswerRefresh(padCode, -1, Json::Value(""));
    return;
  }
  AnswerRefresh(padCode, 0, record);
}

void PlayRequestAdapter::ReqRefreshSessionId(const std::string& padCode) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) {
    YXLOG_E("not find pad:%s", padCode.c_str());
    AnswerNoSession(padCode, -1, "");
    return;
  }
  Queue(padCode, [this, padCode, padId = pad.padId] {
    ConnectionRecord node;
    if (!NodesManager::Instance()->GetNode(padCode, node)) {
      // A pad played before its connection information came: it is asked for now, and its record is the
      // window's session.
      YXLOG_W("not find node:%s, asking its connection information", padCode.c_str());
      auto r = NewRequest(kReqConnectInfo, padCode);
      r->AddParam("padIds", std::to_string(padId));
      Send(r.get());
      int code = r->resultCode;
      std::string text = r->message;
      const bool refused = code != 0 || RefusedInAnswer(*r, code, text);
      const std::string record = NodesManager::Instance()->GetControlListJson(padCode);
      if (refused || record.empty()) {
        YXLOG_E("not find node:%s", padCode.c_str());
        AnswerNoSession(padCode, refused ? code : -1, refused ? text : std::string());
        return;
      }
      AnswerSession(padCode, record);
      return;
    }
    auto r = NewRequest(kReqRefreshToken, padCode);
    r->AddParam("padId", std::to_string(padId));
    r->AddParam("sessionId", node.sessionId);
    Send(r.get());
    OperateServiceEvent(r.get());
  });
}

void PlayRequestAdapter::AnswerSession(const std::string& padCode, const std::string& json) {
  SyncPlayAnswers* handler = nullptr;
  if (InProcessWindow(padCode, &handler))
    handler->MainUpdateApassSessionIdInfo(padCode, json);
  else
    PlayWndMgr::Instance()->SendText(padCode, play::kMainSessionInfo, json);
}

void PlayRequestAdapter::AnswerNoSession(const std::string& padCode, int code, const std::string& text) {
  // Without a session id the window shows the text (its own when empty) and closes.
  AnswerSession(padCode, play::OrderedJson().Add("code", code).Add("msg", text).Text());
}

void PlayRequestAdapter::ReqSshInfo(const std::string& padCode) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) {
    YXLOG_E("not find pad:%s", padCode.c_str());
    return;
  }
  // Both answers are awaited on the worker, so neither waits for the UI thread.
  Queue(padCode, [this, padCode, padId = pad.padId] {
    static const struct {
      const char* connectType;
      const char* command;
      const char* password;
    } kKinds[] = {{"1", "sshCommand", "sshPwd"}, {"2", "adbCommand", "adbPwd"}};
    play::OrderedJson out;
    for (const auto& kind : kKinds) {
      auto r = NewRequest(kReqPadSshInfo, padCode);
      r->AddParam("padIds", std::to_string(padId));
      r->AddParam("connectType", kind.connectType);
      Send(r.get());
      if (r->resultCode != 0) {
        std::function<void(const std::string&, const std::string&)> sink;
        {
          std::lock_guard<std::mutex> lock(lock_);
          sink = errorSink_;
        }
        if (sink) sink(padCode, r->message + " errcode：" + std::to_string(r->resultCode));
        return;
      }
      const Json::Value data = AnswerData(*r)["sshInfos"];
      out.Add(kind.command, util::json::String(data, kind.command));
      out.Add(kind.password, util::json::String(data, kind.password));
    }
    std::function<std::string(const std::string&)> adbAddress;
    {
      std::lock_guard<std::mutex> lock(lock_);
      adbAddress = adbAddress_;
    }
    if (const std::string address = adbAddress ? adbAddress(padCode) : std::string(); !address.empty())
      out.Add("adbAddress", address);
    SyncPlayAnswers* handler = nullptr;
    if (InProcessWindow(padCode, &handler))
      handler->MainUpdateSShInfo(padCode, out.Text());
    else
      PlayWndMgr::Instance()->SendText(padCode, play::kMainSshInfo, out.Text());
  });
}

void PlayRequestAdapter::ReportPlaySession(const std::string& padCode, const std::string& playStatus,
                                           const std::string& padType) {
  PadInfo pad;
  PadDataManager::Instance()->GetPadByCode(pad, padCode);
  ConnectionRecord node;
  NodesManager::Instance()->GetNode(padCode, node);
  Json::Value status;
  // A window's plain status ("1", "2") has no members to read.
  if (!util::ParseJson(playStatus, status) || !status.isObject()) status = Json::Value(Json::objectValue);
  Json::Value p(Json::objectValue);
  p["sessionId"] = node.sessionId;
  p["userId"] = Json::Int64(CDataManager::Instance()->CopyUserRecord().userId);
  p["padCode"] = padCode;
  p["playType"] = status["playType"];
  p["errorCode"] = status["errorCode"];
  p["errorInfo"] = status["errorInfo"];
  p["mac"] = status["mac"];
  p["memorySize"] = std::to_string(util::json::Int(status, "memorySize")) + "MB";
  p["romVersion"] = pad.romVersion;
  p["hz"] = status["hz"];
  p["action"] = status["action"];
  p["padType"] = padType;
  p["padPlay"] = status["padPlay"];
  util::Report::Instance()->ReportStatInfo("app_play_session", util::CompactJson(p));
}

int PlayRequestAdapter::OperateServiceEvent(OPERATION_DATA* event) {
  if (!event) {
    YXLOG_E("op is empty");
    return 0;
  }
  try {
    const std::string padCode = event->ctxText[0];
    if (WindowWentSinceQueued(padCode)) {
      YXLOG_W("answer %d for a window of %s that went is dropped", event->requestType, padCode.c_str());
      return 0;
    }
    SyncPlayAnswers* handler = nullptr;
    const bool sync = InProcessWindow(padCode, &handler);
    auto* wnds = PlayWndMgr::Instance();
    switch (event->requestType) {
      case kReqListKeyMapping: {
        const std::string text = Compact(AnswerData(*event));
        if (sync)
          handler->MainListKeyMapping(padCode, text);
        else
          wnds->SendText(padCode, play::kMainListKeyMapping, text);
        break;
      }
      case kReqSaveKeyMapping:
        if (sync)
          handler->MainSaveKeyMapping(padCode, event->resultCode);
        else
          wnds->SendNumber(padCode, play::kMainSaveKeyMapping, static_cast<std::uint32_t>(event->resultCode));
        break;
      case kReqSwitchKeyMapping:
        // The window toggles its mapping: a refused switch must not turn it.
        if (event->resultCode != 0) break;
        if (sync)
          handler->MainSwitchKeyMapping(padCode);
        else
          wnds->SendId(padCode, play::kMainSwitchKeyMapping);
        break;
      case kReqRefreshToken:
        if (event->resultCode == 0)
          AnswerSession(padCode, Compact(AnswerData(*event)));
        else
          AnswerNoSession(padCode, event->resultCode, event->message);  // the window shows the service's text
        return 0;
      case kReqConnectInfo:
        // A window's refresh (message 18 with 1): {"code", "result"} with the pad's connection record.
        AnswerRefresh(*event);
        return 0;
      default: return 0;
    }
    if (event->resultCode != 0) ShowError(padCode, *event);
  } catch (const std::exception& ex) {
    YXLOG_E("%s", ex.what());
  }
  return 0;
}
