// A screenshot's token goes to the picture's own address and nowhere else.
#include <gtest/gtest.h>

#include "picture_download.h"
#include "loopback_http_server.h"

namespace {

TEST(PictureDownloadTest, ARedirectIsAFailureAndItsTargetIsNeverAsked) {
  zu::testkit::LoopbackHttpServer target;
  zu::testkit::LoopbackHttpServer origin;
  origin.Route("/picture", [&](const zu::testkit::RecordedRequest&) {
    zu::testkit::HttpReply reply;
    reply.status = 302;
    reply.headers["Location"] = target.Url("/picture");
    return reply;
  });

  const util::PictureDownload picture = util::DownloadPicture(origin.Url("/picture"), "token-1");
  EXPECT_FALSE(picture.Ok());
  EXPECT_EQ(picture.Code(), 302);
  EXPECT_TRUE(picture.body.empty());
  auto asked = origin.Requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].headers["screenshotToken"], "token-1");
  EXPECT_TRUE(target.Requests().empty());
}

}  // namespace
