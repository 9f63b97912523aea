// Asks for the name under which a finished screen recording is kept. The
// dialog stays open while the name is refused (taken, empty, not usable), so
// the user can pick another one or give the recording up.
#pragma once

#include <functional>
#include <string>

#include "Module/WndBase/WndBaseUI.h"

class CSaveRecordUI : public WndBaseUI {
 public:
  // Keeps the recording under a name; false when the name is refused.
  using Keep = std::function<bool(const std::string& name)>;
  CSaveRecordUI(HWND parent, const std::string& suggestedName, Keep keep);

  void Notify(DuiLib::TNotifyUI& msg) override;
  // True after a name was taken.
  bool Kept() const { return kept_; }

 private:
  Keep keep_;
  bool kept_ = false;
};

// Runs the dialog modally over parent; true when the recording was kept.
bool AskToKeepRecording(HWND parent, const std::string& suggestedName, const CSaveRecordUI::Keep& keep);
