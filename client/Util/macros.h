// Names of the recorded macros (files of the play-record folder).
#pragma once

#include <string>
#include <vector>

#include "singleton.h"

namespace util {

class Macro : public tovk::singleton<Macro> {
 public:
  std::vector<std::string> ListMacros();

 private:
  std::string folder_;
  std::string running_;
};

}  // namespace util
