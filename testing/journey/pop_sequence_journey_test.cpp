// The first sign-in of a day: after the agreement the tour, the rename guide, the home advert, the
// notices and the purchase pop-up come one after another, each closed by its own button, and the
// service hears what the user saw.
#include "journey_steps.h"

namespace zu::journey {
namespace {

TEST_F(Journey, SignInShowsItsPopUpsInOrderAndTheServiceHearsWhatWasSeen) {
  const auto main = SignInByPassword();
  ASSERT_TRUE(main);
  // The agreement, then the pop-ups in their order (the step fails on the first one that does not come).
  ASSERT_TRUE(AcceptAgreement(*main));
  EXPECT_TRUE(ShowsDeviceTab(*main));
  auto logged = [&](const std::string& part) {
    const auto requests = stack().ServiceRequests();
    return std::any_of(requests.begin(), requests.end(), [&](const std::string& r) { return r.find(part) != r.npos; });
  };
  // The advert positions were asked, the shown notice reported read, the gift box marked opened, and
  // the sequence went on to the pads that end soon.
  EXPECT_TRUE(logged("/qtx/resource/post/ad"));
  EXPECT_TRUE(stack().WaitFor([&] { return logged("/qtx/information/post/updateNoticeMsg"); }, 15, "the notice read"));
  EXPECT_TRUE(logged("/qtx/information/post/popRecord"));
  EXPECT_TRUE(
      stack().WaitFor([&] { return logged("/qtx/pad/post/listExpiringSoonPadInfo"); }, 15, "the expiring pads asked"));
}

}  // namespace
}  // namespace zu::journey
