#include "Module/Upload/select_pad_info.h"

#include <json/json.h>

#include "Util/json_read.h"
#include "Util/json_text.h"

std::string SelectPadInfo::ToJson() const {
  Json::Value v(Json::objectValue);
  v["padName"] = padName;
  v["padCode"] = padCode;
  v["padId"] = static_cast<Json::Int64>(padId);
  v["idcCode"] = idcCode;
  v["uploadServer"] = uploadServer;
  return util::CompactJson(v);
}

bool SelectPadInfo::FromJson(const std::string& text, SelectPadInfo& out) {
  Json::Value v;
  if (!util::ParseJson(text, v) || !v.isObject()) return false;
  SelectPadInfo pad;
  pad.padName = util::json::String(v, "padName");
  pad.padCode = util::json::String(v, "padCode");
  pad.padId = util::json::Int64OrText(v, "padId", -1);
  pad.idcCode = util::json::String(v, "idcCode");
  pad.uploadServer = util::json::String(v, "uploadServer");
  out = pad;
  return true;
}
