#include "wire.h"

#include <chrono>
#include <memory>
#include <sstream>

namespace zu::demo::wire {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string piece;
  for (char c : text) {
    if (c != sep) {
      piece += c;
    } else if (!piece.empty()) {
      out.push_back(std::move(piece));
      piece.clear();
    }
  }
  if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

std::string PercentDecode(const std::string& text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(c == '+' && plusAsSpace ? ' ' : c);
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> SplitQuery(const std::string& query, bool plusAsSpace) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string piece = query.substr(start, end - start);
    if (!piece.empty()) {
      const size_t eq = piece.find('=');
      const std::string key = piece.substr(0, eq);
      const std::string value = eq == std::string::npos ? std::string() : piece.substr(eq + 1);
      out.emplace_back(PercentDecode(key, plusAsSpace), PercentDecode(value, plusAsSpace));
    }
    start = end + 1;
  }
  return out;
}

std::map<std::string, std::string> QueryMap(const std::string& query, bool plusAsSpace) {
  std::map<std::string, std::string> out;
  for (auto& [k, v] : SplitQuery(query, plusAsSpace)) out[k] = v;
  return out;
}

std::string TargetQuery(const std::string& target) {
  const size_t q = target.find('?');
  return q == std::string::npos ? std::string() : target.substr(q + 1);
}

std::string TargetPath(const std::string& target) { return target.substr(0, target.find('?')); }

std::string Concat(const std::map<std::string, std::string>& pairs) {
  std::string out;
  for (const auto& [k, v] : pairs) out += k + v;
  return out;
}

std::string Compact(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, value);
}

std::optional<Json::Value> Parse(const std::string& text) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  if (text.empty() || !reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return std::nullopt;
  return value;
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Json::Value Envelope(int code, const std::string& message) {
  Json::Value root(Json::objectValue);
  root["code"] = code;
  root["msg"] = message;
  root["ts"] = Json::Int64(NowMs());
  return root;
}

}  // namespace zu::demo::wire
