// Where the clipboard windows' pastes go: a pad's play window (its host over
// the play channel, or its in-process window in group control), and line by
// line to the group's checked pads while group control plays. The paste note
// then shows which pads got their text.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PlayerManager/ClipBoard/clip_paste_target.h"

class ClipPasteToPads : public ClipPasteTarget {
 public:
  // Whether the device list has the pad checked.
  using IsChecked = std::function<bool(std::int64_t padId)>;
  explicit ClipPasteToPads(IsChecked isChecked) : isChecked_(std::move(isChecked)) {}

  bool SendClipBoardText(const std::string& padCode, const std::string& utf8) override;
  bool SendClipBoardTextOrder(const std::map<std::string, std::string>& texts) override;
  bool IsSyncPlaying() override;
  // The main window's pad first, then the group's pads in their order.
  std::vector<std::string> GroupPadCodes() override;
  std::vector<std::string> CheckedPadCodes() override;

 private:
  IsChecked isChecked_;
};
