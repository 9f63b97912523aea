// The road users come for: play a pad from its tile, see its screen, and touch and type on it.
#include "journey_steps.h"

namespace zu::journey {
namespace {

TEST_F(Journey, PlayFromTileShowsThePadAndSendsInput) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto play = PlayFirstPadFromTile(*main);
  ASSERT_TRUE(play);
  TouchPadAt(*play, padCodes()[0], 0.25, 0.3);
  CheckKeysAndClipboard(*play, padCodes()[0]);
}

}  // namespace
}  // namespace zu::journey
