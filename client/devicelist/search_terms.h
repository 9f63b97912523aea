// The search board's terms: the batch text's names, the filter pop-up's
// options and codes, and the names its reports carry.
#pragma once

#include <string>
#include <vector>

namespace devlist {

constexpr int kMaxBatchLines = 500;
constexpr size_t kMaxBatchLineChars = 500;

// Cuts the text after its first maxLines lines; true when it was longer.
bool CutToLines(std::wstring& text, int maxLines);
// One name a line (UTF-8): a trailing "\r" is cut, blank lines give none, a line keeps at most
// kMaxBatchLineChars characters.
std::vector<std::string> BatchNames(const std::wstring& text);
// False for text the service must not be sent: control characters other than line ends and tabs.
bool PassesStringCheck(const std::wstring& text);

// The three filter lists of the search board.
enum FilterKind { kFilterSystem = 1, kFilterGrade = 2, kFilterState = 3 };
struct FilterOption {
  const wchar_t* text;
  const char* code;
};
const std::vector<FilterOption>& FilterOptions(int kind);
// The filter button's own text while nothing (or everything) is chosen.
const wchar_t* FilterTitle(int kind);

// What the filter button shows and keeps for the ticked options (in list order).
struct FilterChoice {
  std::wstring text;   // the names joined by "/", or the title
  bool titled = true;  // none or all ticked: the title is shown
  std::string codes;   // the codes joined by "," (every ticked option, also when all are)
};
FilterChoice ChooseFilter(int kind, const std::vector<bool>& ticked);

// Report names of codes joined by ",": grades "1,5" -> "VIP,GVIP"; states in the table's order.
std::string GradeNames(const std::string& codes);
std::string StateNames(const std::string& codes);
// Both systems chosen is no system filter.
std::string SystemFilter(const std::string& codes);

}  // namespace devlist
