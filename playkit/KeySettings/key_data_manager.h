// The key mapping of one play window: keyboard keys bound to points of the
// pad's screen (single keys) or to the directions of a cross key. Positions
// are per mille of the video area in the pad's landscape frame: x along the
// long side, y along the short side.
#pragma once

#include <map>
#include <string>
#include <vector>

struct KeyPoint {
  int x = 0;
  int y = 0;
  bool operator==(const KeyPoint&) const = default;
};

// Key types of the mapping JSON.
inline constexpr int kSingleKeyType = 1;
inline constexpr int kCrossKeyType = 2;

// Cross-key directions.
inline constexpr int kDirLeft = 1;   // A
inline constexpr int kDirRight = 2;  // D
inline constexpr int kDirUp = 3;     // W
inline constexpr int kDirDown = 4;   // S

struct KeyInfo {
  int type = 0;
  KeyPoint pos;         // single key: the touch point
  KeyPoint center;      // cross key: the centre of the cross
  std::string text;     // cross key: one character whose code is the direction
  int radius = 0;       // cross key: distance of the direction point from the centre
  int orientation = 1;  // cross key: the orientation it was laid out in (0 portrait, 1 landscape)
  int direction = 0;
};

// One entry of the mapping JSON, as read and as written.
struct KeyEntry {
  int key = 0;  // virtual-key code
  int type = 0;
  // Single key: {pos}. Cross key: {radius, size}, {center}, {orientation, direction}.
  std::vector<KeyPoint> coordinates;
  bool operator==(const KeyEntry&) const = default;
};

// {"keys":[{"key","type","coordinates":[{"x","y"}]}]}. Entries of other
// types, without coordinates, or cross entries without exactly three, are
// skipped. Text that does not parse gives nothing; a malformed entry ends the
// reading with what was read before it (logged).
std::vector<KeyEntry> ReadKeyMappingJson(const std::string& json);
std::string WriteKeyMappingJson(const std::vector<KeyEntry>& entries);

class KeyDataManager {
 public:
  // Starts the key data of a pad: no keys, the pad code stored, "GameKeySetting"
  // of the pad's section in keySetting.ini read (game keys on when above 0) and
  // the function keys filled.
  void Init(const std::string& padCode);
  // Forgets the keys, for a mapping that replaces the one held.
  void ClearKeys();
  void AddSingleKey(int vk, KeyPoint pos);
  void AddCrossKey(int vk, int radius, int orientation, int direction, KeyPoint center);
  // Adds an entry of the mapping JSON; false when its kind is not known.
  bool AddEntry(const KeyEntry& entry);
  // Leaves out untouched when vk is not mapped.
  void GetKeyInfo(int vk, KeyInfo& out) const;
  bool IsAnyMappedKeyDown() const;
  bool IsCrossKeyPressKey(int direction) const;
  // The combined direction of the held cross keys (0 none, 1-4 one direction,
  // 5 W+A, 6 W+D, 7 A+S, 8 S+D); letter gets "A", "D", "W" or "S" for 1-4.
  int GetCrossKeyPt(std::string& letter) const;
  std::string GetKeyText(int vk) const;

  bool GameKeyOn() const { return gameKeyOn_; }
  const std::string& PadCode() const { return padCode_; }
  const std::map<int, KeyInfo>& Keys() const { return keys_; }
  const std::map<int, KeyInfo>& CrossKeys() const { return crossKeys_; }

 private:
  std::map<int, KeyInfo> keys_;
  std::map<int, KeyInfo> crossKeys_;
  std::map<std::wstring, int> functionKeys_;
  bool gameKeyOn_ = false;
  std::string padCode_;
};

// The label of a key code: arrows, "F1".."F12", else the character of the code.
std::string KeyLabel(int vk);
