// The service's web-account sign-in pages (HTTPS): the code page redirects to an address carrying a
// one-off code, the other one answers the signed-in user as JSON page text.
#include <httplib.h>

#include "sign_in.h"
#include "wire.h"

namespace zu::demo {

void ServeWebPage(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec) {
  rec.query = wire::QueryMap(wire::TargetQuery(req.target), false);
  const int64_t userId = state.accounts.WebAccountUser();
  auto user = userId ? state.model.FindUser(userId) : std::nullopt;
  res.status = 200;
  if (req.path == "/web/pavo/signin" && user) {
    res.status = 302;
    res.set_header("Location", "/web/pavo/thirdRedirect?code=" + state.accounts.IssueWebCode(userId) + "&from=pavo");
    res.set_content("<html><body>redirecting</body></html>", "text/html;charset=UTF-8");
  } else if (req.path == "/web/pavo/thirdRedirect") {
    res.set_content("<html><body>授权成功</body></html>", "text/html;charset=UTF-8");
  } else if (req.path == "/web/qq/signin" && user) {
    CallContext ctx;
    const EndpointReply signedIn = SignedIn(state, ctx, *user);
    Json::Value root = wire::Envelope(kCodeOk, "success");
    root["response"] = signedIn.data;
    res.set_content(wire::Compact(root), "text/plain;charset=UTF-8");
  } else {
    res.status = 404;
    res.set_content("<html><body>not found</body></html>", "text/html;charset=UTF-8");
  }
  rec.httpStatus = res.status;
  rec.code = -1;
}

}  // namespace zu::demo
