// What the clipboard windows need of play management: texts sent to pads'
// clipboards, and the group whose checked pads a line-by-line paste uses.
#pragma once

#include <map>
#include <string>
#include <vector>

class ClipPasteTarget {
 public:
  virtual ~ClipPasteTarget() = default;
  // The pad's play window puts the text on the pad's clipboard; false when it could not be sent.
  virtual bool SendClipBoardText(const std::string& padCode, const std::string& utf8) = 0;
  // One text per pad code.
  virtual bool SendClipBoardTextOrder(const std::map<std::string, std::string>& texts) = 0;
  // Group control is playing.
  virtual bool IsSyncPlaying() = 0;
  // Pad codes of the group's pads in display order, and those of them that are checked.
  virtual std::vector<std::string> GroupPadCodes() = 0;
  virtual std::vector<std::string> CheckedPadCodes() = 0;
};

// The process's target (none until play management registers it).
void SetClipPasteTarget(ClipPasteTarget* target);
ClipPasteTarget* GetClipPasteTarget();
