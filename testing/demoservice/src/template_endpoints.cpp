// Endpoints of pad templates: checking and making a template of a pad, the template list, stopping,
// renaming and deleting, and copy tasks of a template onto many pads with their progress and retry.
#include <algorithm>
#include <sstream>

#include "demoservice/task_desk.h"
#include "request_params.h"
#include "state.h"

namespace zu::demo {
namespace {

constexpr int kCodePadNotFound = 1106019;
constexpr int kCodeTemplateNotFound = 1106240;
constexpr int kCodeNotMaking = 1106241;
constexpr int kCodeAlreadyMaking = 1106231;
constexpr int kCodeUncopyable = 1106232;
constexpr int kCodeTaskNotFound = 1106233;
constexpr size_t kSampleTemplates = 6;
// 512 MiB, or 536,870,912 bytes. Sample templates are multiples of it, and Progress reports it as
// the size of each copy task.
constexpr int64_t kBytesPerTemplate = 512LL * 1024 * 1024;

// Splits at commas and drops empty pieces: "A,,B," gives A and B. Spaces and repeated codes are
// kept. Text without any code gives an empty list, which the callers refuse.
std::vector<std::string> Codes(const std::string& text) {
  std::vector<std::string> codes;
  std::stringstream in(text);
  for (std::string code; std::getline(in, code, ',');)
    if (!code.empty()) codes.push_back(code);
  return codes;
}

EndpointReply Data(Json::Value data) {
  EndpointReply reply;
  reply.data = std::move(data);
  return reply;
}

// A pad of another user gives the same nullopt as an unknown id, so the refusal does not tell the
// two apart.
std::optional<Pad> PadOf(ServiceState& state, int64_t userId, int64_t userPadId) {
  auto pad = state.model.FindPad(userPadId);
  if (!pad || pad->userId != userId) return std::nullopt;
  return pad;
}

// A template being made becomes unused or failed once its time has run (desk locked).
void Settle(TaskDesk&, TaskDesk::Template& t, int64_t now) {
  // Nothing runs in the background: a template stays at status 0 until a request settles it. Call
  // this before relying on the status. Any non-zero failState ends in status 5, otherwise the
  // template gets 1.
  if (t.status != 0 || TaskDesk::Percent(t.startMs, TaskDesk::kMakeMs, now) < 100) return;
  t.status = t.failState ? 5 : 1;
  if (t.failState) t.failReason = "快照上传失败";
}

// The sample templates of a user: one made from each of its first pads, the last two in states the
// client does not offer (4 and 5). Desk locked.
void Seed(ServiceState& state, int64_t userId) {
  TaskDesk& desk = state.tasks;
  // The insert is both the test and the mark, so a user gets the samples once, and deleting them
  // does not bring them back.
  if (!desk.seededUsers.insert(userId).second) return;
  const std::vector<Pad> pads = state.model.Pads(userId);
  for (size_t i = 0; i < pads.size() && i < kSampleTemplates; ++i) {
    TaskDesk::Template t;
    t.id = desk.nextTemplateId++;
    t.userId = userId;
    t.userPadId = pads[i].padId;
    t.name = "模板 " + std::to_string(i + 1) + " · " + pads[i].padName;
    // With six pads the statuses are 1, 2, 1, 2, 4, 5: i = 4 meets i + 2 == 6, and i = 5 goes past
    // it. A user with three pads gets just 1, 2, 1.
    t.status = i + 2 >= kSampleTemplates ? (i + 2 == kSampleTemplates ? 4 : 5) : static_cast<int>(1 + i % 2);
    t.size = static_cast<int64_t>(i + 1) * kBytesPerTemplate;
    t.romVersion = pads[i].romVersion;
    t.padType = pads[i].padType;
    t.padGrade = pads[i].padGrade;
    desk.templates[t.id] = t;
  }
}

// The desk must be locked by the caller, for as long as the pointer is used, since it points into
// the templates map. A bad number, an unknown id and another user's template all give null.
TaskDesk::Template* FindTemplate(ServiceState& state, int64_t userId, const std::string& idText) {
  const auto id = Number(idText);
  if (!id) return nullptr;
  auto it = state.tasks.templates.find(static_cast<int>(*id));
  return it == state.tasks.templates.end() || it->second.userId != userId ? nullptr : &it->second;
}

EndpointReply CheckMake(ServiceState& state, const CallContext& ctx) {
  const auto id = Number(ctx.Param("userPadId"));
  if (!id) return Fail(kCodeBadParameter, "bad userPadId");
  if (!PadOf(state, ctx.session->userId, *id)) return Fail(kCodePadNotFound, "pad not found");
  std::lock_guard lock(state.tasks.mutex);
  for (auto& [tid, t] : state.tasks.templates) {
    // Settled first, so a template whose time has run no longer blocks its pad.
    Settle(state.tasks, t, state.tasks.NowMs());
    if (t.userPadId == *id && t.status == 0) return Fail(kCodeAlreadyMaking, "该云手机正在制作模板");
  }
  return Data(Json::Value(Json::objectValue));
}

EndpointReply Make(ServiceState& state, const CallContext& ctx) {
  const auto id = Number(ctx.Param("userPadId"));
  if (!id) return Fail(kCodeBadParameter, "bad userPadId");
  auto pad = PadOf(state, ctx.session->userId, *id);
  if (!pad) return Fail(kCodePadNotFound, "pad not found");
  TaskDesk& desk = state.tasks;
  std::lock_guard lock(desk.mutex);
  // Seeding comes before the new id is taken, so the user's samples have lower ids than the first
  // template the user makes.
  Seed(state, ctx.session->userId);
  for (auto& [tid, t] : desk.templates)
    if (t.userPadId == *id && t.status == 0) return Fail(kCodeAlreadyMaking, "该云手机正在制作模板");
  TaskDesk::Template t;
  t.id = desk.nextTemplateId++;
  t.userId = ctx.session->userId;
  t.userPadId = *id;
  t.name = ctx.Param("name").empty() ? pad->padName + " 的模板" : ctx.Param("name");
  t.startMs = desk.NowMs();
  t.size = kBytesPerTemplate;
  t.romVersion = pad->romVersion;
  t.padType = pad->padType;
  t.padGrade = pad->padGrade;
  // The mark stays in failMaking, so later templates of this pad fail too, until a test sets its
  // state to 0. The marks of failCopyOnce, by contrast, are used up.
  if (auto f = desk.failMaking.find(*id); f != desk.failMaking.end()) t.failState = f->second;
  desk.templates[t.id] = t;
  Json::Value data(Json::objectValue);
  data["padSnapshotId"] = t.id;
  return Data(data);
}

EndpointReply List(ServiceState& state, const CallContext& ctx) {
  TaskDesk& desk = state.tasks;
  std::lock_guard lock(desk.mutex);
  Seed(state, ctx.session->userId);
  Json::Value list(Json::arrayValue);
  // One reading of the clock serves the whole list, so all its templates are judged at the same
  // moment.
  const int64_t now = desk.NowMs();
  for (auto& [id, t] : desk.templates) {
    if (t.userId != ctx.session->userId) continue;
    Settle(desk, t, now);
    Json::Value e(Json::objectValue);
    e["id"] = t.id;
    e["name"] = t.name;
    e["status"] = t.status;
    e["size"] = Json::Int64(t.size);
    e["userPadId"] = Json::Int64(t.userPadId);
    e["mountTemplatePadCount"] = t.mountCount;
    // The time is worked out from the id, one day (86,400,000 ms) per template: id 7001 gives
    // 1767225600000 and id 7003 gives 1767398400000. It stays the same from one listing to the
    // next.
    e["createTime"] = Json::Int64(1767225600000LL + static_cast<int64_t>(t.id - 7001) * 86400000LL);
    e["romVersion"] = t.romVersion;
    e["padType"] = t.padType;
    e["padGrade"] = t.padGrade;
    e["failReason"] = t.failReason;
    list.append(e);
  }
  return Data(list);
}

EndpointReply StopMake(ServiceState& state, const CallContext& ctx) {
  std::lock_guard lock(state.tasks.mutex);
  TaskDesk::Template* t = FindTemplate(state, ctx.session->userId, ctx.Param("padTemplateId"));
  if (!t) return Fail(kCodeTemplateNotFound, "模板不存在");
  // Without this, a template that is finished but not yet settled would still have status 0 and be
  // erased as if it were being made.
  Settle(state.tasks, *t, state.tasks.NowMs());
  if (t->status != 0) return Fail(kCodeNotMaking, "模板已制作完成");
  // t points at the erased entry from here on and must not be used again.
  state.tasks.templates.erase(t->id);
  return Data(Json::Value(Json::objectValue));
}

// "type" 1 renames ("name"), 2 deletes.
EndpointReply Update(ServiceState& state, const CallContext& ctx) {
  std::lock_guard lock(state.tasks.mutex);
  TaskDesk::Template* t = FindTemplate(state, ctx.session->userId, ctx.Param("padTemplateId"));
  if (!t) return Fail(kCodeTemplateNotFound, "模板不存在");
  const std::string type = ctx.Param("type");
  const std::string name = ctx.Param("name");
  // size() counts bytes, so a name in three-byte UTF-8 characters can have 32 of them. A rename
  // with a bad name matches neither branch and ends in the refusal below.
  if (type == "1" && !name.empty() && name.size() <= 96 && name.find_first_of("\r\n\t") == std::string::npos)
    t->name = name;
  else if (type == "2")
    state.tasks.templates.erase(t->id);
  else
    return Fail(kCodeBadParameter, "bad type or name");
  return Data(Json::Value(Json::objectValue));
}

// Each pad of "padCodes" with whether it can take "padTemplateId": pads of other accounts and pads the
// test marked are refused with a code.
EndpointReply CheckCopy(ServiceState& state, const CallContext& ctx) {
  const std::vector<std::string> codes = Codes(ctx.Param("padCodes"));
  if (codes.empty()) return Fail(kCodeBadParameter, "bad padCodes");
  const std::vector<Pad> pads = state.model.Pads(ctx.session->userId);
  std::lock_guard lock(state.tasks.mutex);
  Seed(state, ctx.session->userId);
  TaskDesk::Template* t = FindTemplate(state, ctx.session->userId, ctx.Param("padTemplateId"));
  if (!t) return Fail(kCodeTemplateNotFound, "模板不存在");
  Json::Value results(Json::arrayValue);
  for (const std::string& code : codes) {
    // The search covers the caller's own pads, so a pad of another account counts as not existing.
    auto pad = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.padCode == code; });
    Json::Value e(Json::objectValue);
    e["padCode"] = code;
    e["code"] = 0;
    e["errorMsg"] = "";
    e["mountPadTemplateName"] = t->name;
    // An unknown pad gets an entry of its own and the loop goes on: "A,X" with X unknown gives two
    // results, with codes 0 and 1106019. That entry has no pad details, as there is no pad to take
    // them from.
    if (pad == pads.end()) {
      e["code"] = kCodePadNotFound;
      e["errorMsg"] = "云手机不存在";
      results.append(e);
      continue;
    }
    e["userPadId"] = Json::Int64(pad->padId);
    e["padName"] = pad->padName;
    e["padGrade"] = pad->padGrade;
    e["padType"] = pad->padType;
    e["expireTime"] = Json::Int64(pad->expireTime);
    if (auto u = state.tasks.uncopyable.find(code); u != state.tasks.uncopyable.end()) {
      e["code"] = kCodeUncopyable;
      e["errorMsg"] = u->second;
    }
    results.append(e);
  }
  Json::Value data(Json::objectValue);
  data["results"] = results;
  return Data(data);
}

EndpointReply Entrance(ServiceState& state, const CallContext&) {
  Json::Value data(Json::objectValue);
  // copyEntrance is read with load() and without the desk's mutex.
  data["entrance"] = state.tasks.copyEntrance.load() ? 1 : 0;
  return Data(data);
}

// The copy pads end one after another over kCopyMs; those the test marked fail.
void StartCopies(TaskDesk& desk, std::vector<TaskDesk::CopyPad*> pads) {
  // The caller holds the desk's lock, as this changes failCopyOnce and pads that Progress reads.
  const int64_t now = desk.NowMs();
  const int64_t n = static_cast<int64_t>(pads.size());
  for (int64_t i = 0; i < n; ++i) {
    TaskDesk::CopyPad& p = *pads[static_cast<size_t>(i)];
    p.startMs = now;
    // Four pads end after a quarter, half, three quarters and the whole of kCopyMs; a single pad
    // takes all of it. An empty list never enters the loop, so n is not zero here.
    p.doneMs = now + TaskDesk::kCopyMs * (i + 1) / n;
    // A retried pad still carries the result of its last attempt, which is cleared before the
    // marks are looked up.
    p.fails = false;
    p.failReason.clear();
    if (auto f = desk.failCopyOnce.find(p.padCode); f != desk.failCopyOnce.end()) {
      p.fails = true;
      p.failReason = f->second;
      // The mark is used up, so a retry of this pad succeeds unless a test sets it again.
      desk.failCopyOnce.erase(f);
    }
  }
}

EndpointReply Copy(ServiceState& state, const CallContext& ctx) {
  const std::vector<std::string> codes = Codes(ctx.Param("padCodes"));
  if (codes.empty()) return Fail(kCodeBadParameter, "bad padCodes");
  const std::vector<Pad> pads = state.model.Pads(ctx.session->userId);
  TaskDesk& desk = state.tasks;
  std::lock_guard lock(desk.mutex);
  Seed(state, ctx.session->userId);
  TaskDesk::Template* t = FindTemplate(state, ctx.session->userId, ctx.Param("padTemplateId"));
  if (!t) return Fail(kCodeTemplateNotFound, "模板不存在");
  // Lets a template be copied as soon as its making time has run, even if no list request has
  // settled it yet.
  Settle(desk, *t, desk.NowMs());
  // Statuses 1, 2 and 3 pass, so a template can be copied again while an earlier copy is still
  // going on. One being made (0) and those at 4 or above are refused.
  if (t->status == 0 || t->status >= 4) return Fail(kCodeTemplateNotFound, "模板不可用于复制");
  TaskDesk::CopyTask task;
  task.taskId = desk.nextTaskId++;
  task.userId = ctx.session->userId;
  task.templateId = t->id;
  task.templateName = t->name;
  task.romVersion = t->romVersion;
  for (const std::string& code : codes) {
    auto pad = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.padCode == code; });
    // Unlike in CheckCopy, one bad pad refuses the whole request. The task is still a local
    // variable, so no copy has begun; its number is simply skipped.
    if (pad == pads.end()) return Fail(kCodePadNotFound, "云手机不存在：" + code);
    if (desk.uncopyable.count(code)) return Fail(kCodeUncopyable, "云手机无法复制：" + code);
    TaskDesk::CopyPad p;
    p.userPadId = pad->padId;
    p.padCode = code;
    p.padName = pad->padName;
    p.padType = pad->padType;
    p.padGrade = pad->padGrade;
    p.expireTime = pad->expireTime;
    task.pads.push_back(p);
  }
  // The pointers are collected after the loop because push_back can move the elements of
  // task.pads, which would leave earlier pointers dangling.
  std::vector<TaskDesk::CopyPad*> all;
  for (auto& p : task.pads) all.push_back(&p);
  StartCopies(desk, all);
  t->status = 2;
  t->mountCount += static_cast<int>(task.pads.size());
  // The id is saved first, as the task is moved into the map on the next line.
  const int id = task.taskId;
  desk.copyTasks[id] = std::move(task);
  Json::Value data(Json::objectValue);
  data["taskId"] = id;
  return Data(data);
}

// "taskId" and "userPadIds": the failed pads of the task are copied again.
EndpointReply Retry(ServiceState& state, const CallContext& ctx) {
  const auto taskId = Number(ctx.Param("taskId"));
  const auto ids = Ids(ctx.Param("userPadIds"));
  if (!taskId || !ids) return Fail(kCodeBadParameter, "bad taskId or userPadIds");
  TaskDesk& desk = state.tasks;
  std::lock_guard lock(desk.mutex);
  auto it = desk.copyTasks.find(static_cast<int>(*taskId));
  if (it == desk.copyTasks.end() || it->second.userId != ctx.session->userId)
    return Fail(kCodeTaskNotFound, "复制任务不存在");
  const int64_t now = desk.NowMs();
  std::vector<TaskDesk::CopyPad*> again;
  // Only a failure whose time has come counts, so a pad that Progress still shows as copying is
  // not restarted. Ids that are not failed pads of this task are passed over, and the reply is a
  // success even if none is left.
  for (auto& p : it->second.pads)
    if (p.fails && now >= p.doneMs && std::count(ids->begin(), ids->end(), p.userPadId)) again.push_back(&p);
  // The retried pads share a new kCopyMs among themselves: two of them end after half and the
  // whole of it, whatever the size of the task.
  StartCopies(desk, again);
  return Data(Json::Value(Json::objectValue));
}

EndpointReply Progress(ServiceState& state, const CallContext& ctx) {
  TaskDesk& desk = state.tasks;
  std::lock_guard lock(desk.mutex);
  const int64_t now = desk.NowMs();
  Json::Value list(Json::arrayValue);
  for (auto& [id, task] : desk.copyTasks) {
    if (task.userId != ctx.session->userId || task.read) continue;
    Json::Value e(Json::objectValue);
    e["taskId"] = task.taskId;
    e["padTemplateId"] = task.templateId;
    e["padTemplateName"] = task.templateName;
    e["romVersion"] = task.romVersion;
    e["totalFilesByte"] = Json::Int64(kBytesPerTemplate);
    bool running = false;
    Json::Value pads(Json::arrayValue);
    for (const auto& p : task.pads) {
      Json::Value c(Json::objectValue);
      // A pad's state comes from the clock at each request; nothing is stored when a copy ends.
      const bool done = now >= p.doneMs;
      running = running || !done;
      c["padId"] = Json::Int64(p.userPadId);
      c["userPadId"] = Json::Int64(p.userPadId);
      c["padCode"] = p.padCode;
      c["padName"] = p.padName;
      c["padType"] = p.padType;
      // Sent as a number here, while CheckCopy sends the pad's grade as stored. Text that does not
      // start with a number becomes 0.
      c["padGrade"] = std::atoi(p.padGrade.c_str());
      c["expireTime"] = Json::Int64(p.expireTime);
      // 1 is still copying, 2 done and 3 failed. StartCopies settles the outcome at the start, so
      // both the failure and its reason are held back until doneMs.
      c["copyStatus"] = !done ? 1 : (p.fails ? 3 : 2);
      c["failReason"] = done && p.fails ? p.failReason : "";
      pads.append(c);
    }
    e["taskStop"] = !running;
    e["copyList"] = pads;
    list.append(e);
    // The template goes from 2 to 3 when progress is asked for after the last pad has ended, and
    // failed pads count as ended. It is looked up again by id because it may have been deleted
    // while the copy ran.
    if (!running)
      if (auto t = desk.templates.find(task.templateId); t != desk.templates.end() && t->second.status == 2)
        t->second.status = 3;
  }
  return Data(list);
}

// "taskIds": tasks the user has seen to the end leave the progress list.
EndpointReply ReadTask(ServiceState& state, const CallContext& ctx) {
  const auto ids = Ids(ctx.Param("taskIds"));
  if (!ids) return Fail(kCodeBadParameter, "bad taskIds");
  std::lock_guard lock(state.tasks.mutex);
  for (int64_t id : *ids) {
    auto it = state.tasks.copyTasks.find(static_cast<int>(id));
    // Ids that are unknown or belong to another user are passed over without an error. The task
    // stays in copyTasks; the flag just hides it from Progress.
    if (it != state.tasks.copyTasks.end() && it->second.userId == ctx.session->userId) it->second.read = true;
  }
  return Data(Json::Value(Json::objectValue));
}

EndpointReply Rule(ServiceState&, const CallContext&) {
  Json::Value data(Json::objectValue);
  data["rule"] =
      "1.复制会用模板的数据覆盖目标云手机的全部数据，且无法恢复；\n2.复制期间目标云手机不可使用；\n"
      "3.目标云手机须与模板的系统版本一致。";
  return Data(data);
}

}  // namespace

// needsUser, the first flag, is true for each entry. Handlers such as List and Copy use
// ctx.session without a check and depend on that, so it must not be turned off for them.
const std::map<std::string, Endpoint>& TemplateEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {"/qtx/pad/post/checkMakePadTemplate", {CheckMake, true, true}},
      {"/qtx/pad/post/padTemplateList", {List, true, true}},
      {"/qtx/pad/post/makePadTemplate", {Make, true, true}},
      {"/qtx/pad/post/stopMakePadTemplate", {StopMake, true, true}},
      {"/qtx/pad/post/updatePadTemplate", {Update, true, true}},
      {"/qtx/pad/post/checkCopyPadTemplate", {CheckCopy, true, true}},
      {"/qtx/pad/post/copyPadTemplateEntrance", {Entrance, true, true}},
      {"/qtx/pad/post/copyPadTemplate", {Copy, true, true}},
      {"/qtx/pad/post/retryCopyPadTemplate", {Retry, true, true}},
      {"/qtx/pad/post/copyPadProgress", {Progress, true, true}},
      {"/qtx/pad/post/readLosslessRenewalTask", {ReadTask, true, true}},
      {"/qtx/pad/post/padCopyRule", {Rule, true, true}},
  };
  return table;
}

}  // namespace zu::demo
