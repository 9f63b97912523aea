// The version check before the login window: asks the service once whether a
// newer client exists and offers the update.
#pragma once

#include <functional>
#include <string>

#include "Util/singleton.h"

class VerCheck : public tovk::singleton<VerCheck> {
 public:
  static VerCheck* Instance() { return tovk::singleton<VerCheck>::Instance(); }

  // True when the client must end now: the updater was started, or a
  // mandatory update was refused.
  bool Check();

  // The modal update offer (version text "v..." and description); true when
  // the user chose to update.
  using UpdatePrompt = std::function<bool(const std::wstring& version, const std::wstring& description)>;
  void SetUpdatePrompt(UpdatePrompt prompt) { prompt_ = std::move(prompt); }

 private:
  UpdatePrompt prompt_;
};
