#include "playkit/KeyInput/key_code_table.h"

namespace PlayKeys {

namespace {

std::map<int, int> BuildMap() {
  std::map<int, int> map;
  // "0" .. "9" sit at the end and the start of the Linux digit row.
  const int digits[] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (int i = 0; i < 10; ++i) map['0' + i] = digits[i];
  const int letters[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int i = 0; i < 26; ++i) map['A' + i] = letters[i];
  const std::pair<int, int> others[] = {
      {32, 57},    // space
      {9, 15},     // tab
      {20, 58},    // caps lock
      {13, 28},    // return
      {8, 14},     // backspace
      {16, 42},    // shift
      {160, 42},   // left shift
      {161, 54},   // right shift
      {162, 29},   // left control
      {163, 97},   // right control
      {164, 56},   // left alt
      {165, 100},  // right alt
      {219, 26},   // [
      {221, 27},   // ]
      {186, 39},   // ;
      {222, 40},   // '
      {220, 43},   // backslash
      {188, 51},   // ,
      {190, 52},   // .
      {191, 53},   // /
      {192, 41},   // `
      {187, 13},   // =
      {189, 12},   // -
      {38, 103},   // up
      {40, 108},   // down
      {39, 106},   // right
      {37, 105},   // left
      {107, 78},   // numeric pad +
      {106, 55},   // numeric pad *
      {111, 98},   // numeric pad /
      {109, 74},   // numeric pad -
      {110, 83},   // numeric pad .
  };
  for (const auto& [vk, code] : others) map[vk] = code;
  return map;
}

}  // namespace

const std::map<int, int>& VkToLinuxKeyMap() {
  static const std::map<int, int> map = BuildMap();
  return map;
}

int VkToLinuxKey(int virtualKey) {
  const auto& map = VkToLinuxKeyMap();
  const auto it = map.find(virtualKey);
  return it == map.end() ? -1 : it->second;
}

}  // namespace PlayKeys
