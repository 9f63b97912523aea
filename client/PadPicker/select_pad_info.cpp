#include "PadPicker/select_pad_info.h"

#include <json/json.h>

#include "PadStore/pad_info.h"
#include "Util/json_read.h"

SelectPadInfo SelectPadInfo::FromPad(const PadInfo& pad, bool withUploadServer) {
  SelectPadInfo out;
  out.padName = pad.padName;
  out.padCode = pad.padCode;
  out.padId = pad.padId;
  out.idcCode = pad.idcCode;
  if (withUploadServer) out.uploadServer = pad.uploadServer;
  return out;
}

std::string SelectPadInfo::ToJson() const {
  Json::Value v(Json::objectValue);
  v["padName"] = padName;
  v["padCode"] = padCode;
  v["padId"] = Json::Int64(padId);
  v["idcCode"] = idcCode;
  v["uploadServer"] = uploadServer;
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  return Json::writeString(b, v);
}

std::optional<SelectPadInfo> SelectPadInfo::FromJson(const std::string& text) {
  Json::Value v;
  Json::CharReaderBuilder b;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  if (!reader->parse(text.data(), text.data() + text.size(), &v, &errors) || !v.isObject()) return std::nullopt;
  if (!util::json::Member(v, "padId").isIntegral()) return std::nullopt;
  SelectPadInfo out;
  out.padName = util::json::String(v, "padName");
  out.padCode = util::json::String(v, "padCode");
  out.padId = util::json::Int64(v, "padId");
  out.idcCode = util::json::String(v, "idcCode");
  out.uploadServer = util::json::String(v, "uploadServer");
  return out;
}
