// Request builders of the device list: each fills one request record (type,
// target, body parameters in order, the context its reply handler reads back)
// and queues it; none waits for the answer.
//
// Context fields as the reply handlers read them: ctx[0..2] are context
// values 1-3, ctx[3] and ctx[4] the paging values (page, rows), ctxText[0..2]
// the context strings 1-3.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "win/types.h"

struct OPERATION_DATA;

// What the two list builders send for a search (mode 2 = by name or code;
// any other mode sends the text as pad codes).
struct PadSearchRecord {
  std::string text;
  int page = 1;
  int rows = 501;
  int64_t groupId = -1;
  int mode = 0;
  // Filters of a single search, codes joined by ","; empty filters nothing.
  std::string state;
  std::string system;
  std::string grade;
};

class PadCenterReqAdpater {
 public:
  // Where built records go (the shared builders' sink): the request service by
  // default (main or secondary pool). Tests take them instead; the sink owns the record.
  using Sink = std::function<void(OPERATION_DATA* record, bool secondary)>;
  static void SetSink(Sink sink);

  // 12: the groups (with a search filter when the record holds one).
  static int ReqGroupList(HWND target, const PadSearchRecord& search, int value);
  // 10: one page of a group's pads; the two integers ride along in context value 1.
  static int ReqGroupPads(HWND target, const PadSearchRecord& search, int32_t low, int32_t high);
  // 60: pads (id text -> text) to a group; nothing for an empty map.
  static int ReqMoveToGroup(HWND target, int64_t groupId, const std::map<std::string, std::string>& pads);
  // The user's pad templates (196); the reply refreshes the store's template list.
  static int ReqPadTemplateList(HWND target);
  // 215: restart with depth-info ids ("restartType" 1) or a migration receipt (2).
  static int MakeRestartParams(HWND target, const std::string& padIds, const std::string& depthInfoIds,
                               const std::string& receipt);
  // 45: reboot; 44: reset.
  static int MakePadIdsParams(HWND target, const std::string& padIds, bool showWaiting);
  static int MakePadIdsParams2(HWND target, const std::string& padIds);
  // 59: rename a pad; -1 at once for an empty name.
  static int ReqUpdatePadName(HWND target, int32_t low, int32_t high, int64_t padId, const std::string& name, int value,
                              bool fromTree);
  // 61: create a group; the second text and the two integers come back with the reply.
  static int ReqCreateGroup(HWND target, const std::string& name, const std::string& second, int32_t low, int32_t high);
  // 63: rename a group (old name kept for the reply's failure path).
  static int ReqUpdateGroup(HWND target, int64_t groupId, const std::string& name, const std::string& oldName);
  // 191: move a group to an index of the group order; the old index comes back on failure.
  static int ReqGroupReorder(HWND target, int64_t groupId, int index, int oldIndex);
  // 67: exchange a pad; context value 1 = the control's index, 2 = the pad id.
  static int ReqExchangePad(HWND target, const std::string& padCode, bool migrateIcons, int index, int64_t padId);

  // A fresh record of a type for a target, encrypted and posted.
  static OPERATION_DATA* NewRecord(int type, HWND target);
  // Hands a record to the sink.
  static int Queue(OPERATION_DATA* record, bool secondary = false);
};
