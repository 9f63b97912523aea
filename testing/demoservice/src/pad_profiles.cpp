#include "pad_profiles.h"

#include <json/json.h>

#include <cstdio>
#include <fstream>

namespace zu::demo {

std::string PadProfileLine(const Pad& pad) {
  Json::Value line(Json::objectValue);
  line["padCode"] = pad.padCode;
  line["padName"] = pad.padName;
  line["brand"] = pad.brand;
  line["identities"] = pad.newIdentities;
  line["root"] = pad.rootStatus;
  line["lat"] = pad.lat;
  line["lon"] = pad.lon;
  line["timeZone"] = pad.timeZone;
  line["language"] = pad.language;
  Json::Value& apps = line["apps"] = Json::Value(Json::arrayValue);
  const size_t from =
      pad.appTasks.size() > PadProfileFile::kAppTasksShown ? pad.appTasks.size() - PadProfileFile::kAppTasksShown : 0;
  for (size_t i = from; i < pad.appTasks.size(); ++i) apps.append(pad.appTasks[i]);
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, line);
}

void PadProfileFile::Start(const std::vector<Pad>& pads) {
  std::lock_guard lock(mutex_);
  for (const Pad& pad : pads) start_[pad.padCode] = PadProfileLine(pad);
  started_ = true;
}

void PadProfileFile::Update(const std::vector<Pad>& pads) {
  std::lock_guard lock(mutex_);
  if (!started_) return;
  std::map<std::string, std::string> changed;
  for (const Pad& pad : pads) {
    std::string line = PadProfileLine(pad);
    auto first = start_.find(pad.padCode);
    if (first == start_.end() || first->second != line) changed.emplace(pad.padCode, std::move(line));
  }
  if (changed != written_ && Write(changed)) written_ = std::move(changed);
}

bool PadProfileFile::Write(const std::map<std::string, std::string>& lines) const {
  // A reader never meets half a file: it is written beside and renamed over.
  const std::string temporary = path_ + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const auto& [code, line] : lines) out << line << "\n";
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path_.c_str()) == 0;
}

}  // namespace zu::demo
