#include "devicelist/search_terms.h"

#include <algorithm>

#include "Util/text_convert.h"
#include "Util/text_helpers.h"

namespace devlist {
namespace {

std::vector<std::string> SplitCodes(const std::string& codes) {
  std::vector<std::string> out;
  CommonUtil::SplitString(out, codes, ",");
  return out;
}

struct CodeName {
  const char* code;
  const char* name;
};

std::string NamesOf(const std::string& codes, const std::vector<CodeName>& table) {
  const auto chosen = SplitCodes(codes);
  std::string out;
  for (const auto& entry : table)
    if (std::find(chosen.begin(), chosen.end(), entry.code) != chosen.end()) out += std::string(entry.name) + ",";
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace

bool CutToLines(std::wstring& text, int maxLines) {
  int lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\n') continue;
    if (lines == maxLines) {
      // The last kept line loses its line end too, so no empty line follows it.
      size_t end = i;
      if (end > 0 && text[end - 1] == L'\r') --end;
      text.erase(end);
      return true;
    }
    ++lines;
  }
  return false;
}

std::vector<std::string> BatchNames(const std::wstring& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (line.size() > kMaxBatchLineChars) line.resize(kMaxBatchLineChars);
    if (!line.empty()) names.push_back(W2U(line));
    start = end + 1;
  }
  return names;
}

bool PassesStringCheck(const std::wstring& text) {
  return std::none_of(text.begin(), text.end(), [](wchar_t c) {
    return (c < 0x20 && c != L'\r' && c != L'\n' && c != L'\t') || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF);
  });
}

const std::vector<FilterOption>& FilterOptions(int kind) {
  static const std::vector<FilterOption> systems = {{L"ANDROID", "ANDROID"}, {L"IOS", "IOS"}};
  static const std::vector<FilterOption> grades = {{L"VIP", "1"}, {L"GVIP", "5"}, {L"KVIP", "6"}, {L"XVIP", "7"}};
  static const std::vector<FilterOption> states = {
      {L"故障", "2"}, {L"维护", "4"}, {L"即将到期", "1"}, {L"新购", "5"}, {L"在线", "6"}};
  static const std::vector<FilterOption> none;
  switch (kind) {
    case kFilterSystem: return systems;
    case kFilterGrade: return grades;
    case kFilterState: return states;
    default: return none;
  }
}

const wchar_t* FilterTitle(int kind) {
  switch (kind) {
    case kFilterSystem: return L"系统";
    case kFilterGrade: return L"等级";
    case kFilterState: return L"状态";
    default: return L"";
  }
}

FilterChoice ChooseFilter(int kind, const std::vector<bool>& ticked) {
  const auto& options = FilterOptions(kind);
  FilterChoice choice;
  std::wstring names;
  size_t count = 0;
  for (size_t i = 0; i < options.size(); ++i) {
    if (i >= ticked.size() || !ticked[i]) continue;
    ++count;
    names += std::wstring(names.empty() ? L"" : L"/") + options[i].text;
    choice.codes += std::string(choice.codes.empty() ? "" : ",") + options[i].code;
  }
  choice.titled = count == 0 || count == options.size();
  choice.text = choice.titled ? FilterTitle(kind) : names;
  return choice;
}

std::string GradeNames(const std::string& codes) {
  static const std::vector<CodeName> table = {{"1", "VIP"}, {"5", "GVIP"}, {"6", "KVIP"}, {"7", "XVIP"}};
  return NamesOf(codes, table);
}

std::string StateNames(const std::string& codes) {
  static const std::vector<CodeName> table = {{"3", "禁用"}, {"4", "维护"}, {"1", "即将到期"},
                                              {"2", "故障"}, {"5", "新购"}, {"6", "在线"}};
  return NamesOf(codes, table);
}

std::string SystemFilter(const std::string& codes) { return codes == "ANDROID,IOS" ? std::string() : codes; }

}  // namespace devlist
