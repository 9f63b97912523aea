// Every test of this binary runs under its own ZU_ROOT, never the user's folders.
#include <gtest/gtest.h>

#include <memory>

#include "temp_root.h"

namespace {

class RootEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { root_ = std::make_unique<TempRoot>(); }
  void TearDown() override { root_.reset(); }

 private:
  std::unique_ptr<TempRoot> root_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RootEnvironment());

}  // namespace
