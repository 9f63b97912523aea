// The service's web-account sign-in pages (HTTPS), each answering through its own script: the code
// page's script goes to an address carrying a one-off code, the other one writes the signed-in user
// as JSON into the page's text. A demo page calls a host function the client registers and one it
// does not, and shows both answers.
#include <httplib.h>

#include "sign_in.h"
#include "wire.h"

namespace zu::demo {
namespace {

constexpr char kBridgeDemoPage[] = R"PAGE(<html><head><meta charset="utf-8"><title>Bridge demo</title></head>
<body><h3>Page-script bridge</h3><div id="out"></div><script>
function show(text) {
  var line = document.createElement('div');
  line.textContent = text;
  document.getElementById('out').appendChild(line);
}
function answer(name) {
  return function(error, value) {
    show(name + ': ' + (error ? 'error ' : 'ok ') + (value === undefined ? '' : JSON.stringify(value)));
  };
}
if (window.CefWebInstance) {
  CefWebInstance.call('demoHello', {from: 'bridge demo page'}, answer('demoHello'));
  CefWebInstance.call('demoMissing', {from: 'bridge demo page'}, answer('demoMissing'));
} else {
  show('no bridge in this browser');
}
</script></body></html>)PAGE";

// JSON text inside a script element: "</" would end the element early.
std::string ScriptSafe(const std::string& json) {
  std::string out;
  for (size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '<' && i + 1 < json.size() && json[i + 1] == '/') {
      out += "<\\/";
      ++i;
    } else {
      out += json[i];
    }
  }
  return out;
}

}  // namespace

void ServeWebPage(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec) {
  rec.query = wire::QueryMap(wire::TargetQuery(req.target), false);
  const int64_t userId = state.accounts.WebAccountUser();
  auto user = userId ? state.model.FindUser(userId) : std::nullopt;
  res.status = 200;
  if (req.path == "/web/pavo/signin" && user) {
    // The code is made of letters and digits: it stays inside the script's string.
    const std::string next = "/web/pavo/thirdRedirect?code=" + state.accounts.IssueWebCode(userId) + "&from=pavo";
    res.set_content("<html><head><title>Pavo</title></head><body>正在登录…<script>location.replace('" + next +
                        "');</script></body></html>",
                    "text/html;charset=UTF-8");
  } else if (req.path == "/web/pavo/thirdRedirect") {
    res.set_content("<html><body>授权成功</body></html>", "text/html;charset=UTF-8");
  } else if (req.path == "/web/qq/signin" && user) {
    CallContext ctx;
    const EndpointReply signedIn = SignedIn(state, ctx, *user);
    Json::Value root = wire::Envelope(kCodeOk, "success");
    root["response"] = signedIn.data;
    // The page's text becomes exactly the JSON once the script has run.
    res.set_content("<html><head><title>QQ</title></head><body><script>document.body.textContent = JSON.stringify(" +
                        ScriptSafe(wire::Compact(root)) + ");</script></body></html>",
                    "text/html;charset=UTF-8");
  } else if (req.path == "/web/demo/bridge") {
    res.set_content(kBridgeDemoPage, "text/html;charset=UTF-8");
  } else {
    res.status = 404;
    res.set_content("<html><body>not found</body></html>", "text/html;charset=UTF-8");
  }
  rec.httpStatus = res.status;
  rec.code = -1;
}

}  // namespace zu::demo
