// The service's purchase pages below "/saas/h5/": the purchase centre, the orders, the proxy programme
// and the cashier, each calling the client's page functions from its buttons; the cashier's payment,
// which records a paid order and adds its days to the pad's time; and the promotion pictures.
#include <httplib.h>

#include <algorithm>

#include "demoservice/purchase_paths.h"
#include "sign_in.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

constexpr int64_t kDayMs = 86400LL * 1000;
constexpr int kMaxDays = 365;

constexpr char kPicture[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x78\x00\x00\x00\x3c\x08\x02\x00"
    "\x00\x00\x22\xcf\xe9\xff\x00\x00\x00\x69\x49\x44\x41\x54\x78\xda\xed\xd0\x41\x0d\x00\x00\x08\x04\xa0\x33\xa7"
    "\xfd\x73\x68\x0b\xe7\x83\x8d\x04\x64\xba\x38\x10\x05\xa2\x45\x23\x5a\xb4\x68\x0b\xa2\x45\x23\x5a\xb4\x68\x0b"
    "\xa2\x45\x23\x5a\xb4\x68\x44\x8b\x46\xb4\x68\xd1\x88\x16\x8d\x68\xd1\xa2\x11\x2d\x1a\xd1\xa2\x45\x23\x5a\x34"
    "\xa2\x45\x8b\x46\xb4\x68\x44\x8b\x16\x8d\x68\xd1\x88\x16\x2d\x1a\xd1\xa2\x11\x2d\x5a\x34\xa2\x45\x23\x5a\xb4"
    "\x68\x44\x8b\x46\xf4\x2f\x0b\x12\x3e\x21\x9b\x63\xf2\x7c\xd9\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// Every page: its buttons call the client's page functions and write each answer into "out".
constexpr char kPageScript[] = R"JS(
function show(text) {
  var line = document.createElement('div');
  line.className = 'answer';
  line.textContent = text;
  document.getElementById('out').appendChild(line);
}
function host(name, arg) {
  if (!window.CefWebInstance) { show(name + ': no client'); return; }
  CefWebInstance.call(name, arg === undefined ? {} : arg, function(error, value) {
    show(name + ': ' + (error ? 'error' : 'ok'));
  });
}
function openInBrowser(url) { host('PCChromeOpenUrl', JSON.stringify({url: url})); }
)JS";

std::string Html(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Button(const std::string& id, const std::string& text, const std::string& call) {
  return "<button id=\"" + id + "\" onclick=\"" + Html(call) + "\">" + Html(text) + "</button>\n";
}

std::string Page(const std::string& title, const std::string& body) {
  return "<html><head><meta charset=\"utf-8\"><title>" + Html(title) + "</title><script>" + kPageScript +
         "</script></head><body style=\"margin:0\">" + body + "<div id=\"out\"></div></body></html>";
}

// The buttons every page has, its own tab too (a page that does not register a function finds it
// unanswered).
std::string Navigation() {
  std::string out;
  const std::pair<const char*, const char*> tabs[] = {
      {"PCJumToPad", "云手机"}, {"PCJumToBuy", "购买"},      {"PCJumToProxy", "代理"},
      {"PCJumToOrder", "订单"}, {"PCJumToCloudPan", "云盘"},
  };
  for (const auto& [name, text] : tabs) out += Button(name, text, std::string("host('") + name + "')");
  out += Button("PCChromeOpenUrl", "帮助", "openInBrowser('https://www.corvane.example/help')");
  out += Button("PCExistLogin", "退出登录", "host('PCExistLogin')");
  return out;
}

std::optional<Session> PageSession(ServiceState& state, const std::map<std::string, std::string>& query) {
  auto it = query.find("session");
  if (it == query.end() || it->second.empty()) return std::nullopt;
  return state.model.FindSession(it->second);
}

std::string OwnQuery(const httplib::Request& req) { return wire::TargetQuery(req.target); }

// The page's main action comes first, as a wide block in the page's colour, where a user sees it at once.
constexpr char kActionStyle[] =
    "display:block;height:48px;line-height:48px;margin:0 0 4px 0;padding:0 12px;border:0;width:100%;"
    "background:#FF5B01;color:#FFFFFF;font-size:16px;text-decoration:none;text-align:left;";

std::string BuyPage(ServiceState& state, const httplib::Request& req, const std::optional<Session>& session) {
  if (!session) return Page("购买云手机", "<p id=\"signed_out\">未登录</p>" + Navigation());
  const std::string query = OwnQuery(req);
  std::string body;
  for (const Pad& pad : state.model.Pads(session->userId)) {
    if (pad.authStatus == 2) continue;
    const std::string link = std::string(kPageCashier) + "?" + query + "&padCode=" + pad.padCode + "&days=30";
    body += "<a id=\"renew_" + Html(pad.padCode) + "\" style=\"" + kActionStyle + "\" href=\"" + Html(link) +
            "\">续费 " + Html(pad.padName) + " 30 天</a>";
  }
  return Page("购买云手机", body + Navigation());
}

std::string OrderPage(ServiceState& state, const std::optional<Session>& session) {
  std::string body = Navigation();
  if (!session) return Page("我的订单", body);
  body += "<ul id=\"orders\">";
  for (const DemoOrder& o : state.purchases.AllOrders(session->userId))
    body += "<li>" + Html(o.orderId + " " + o.goodsName + " " + o.orderStatusName) + "</li>";
  return Page("我的订单", body + "</ul>");
}

std::string CashierPage(const std::map<std::string, std::string>& query) {
  auto get = [&](const char* key) {
    auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
  };
  const std::string body = "<button id=\"pay\" style=\"" + std::string(kActionStyle) +
                           "\" onclick=\"pay()\">确认支付 " + Html(get("days")) + " 天：" + Html(get("padCode")) +
                           "</button><p id=\"result\"></p>" + Navigation() +
                           "<script>function pay() {"
                           "  var q = new URLSearchParams(location.search);"
                           "  fetch('" +
                           std::string(kPageCashierPay) +
                           "', {method: 'POST', headers: {'Content-Type': 'application/json'},"
                           "    body: JSON.stringify({session: q.get('session'), padCode: q.get('padCode'),"
                           "                          days: Number(q.get('days'))})})"
                           "  .then(function(r) { return r.json(); })"
                           "  .then(function(j) {"
                           "    document.getElementById('result').textContent = j.code === 0 ? '支付成功' : j.msg;"
                           "    if (j.code === 0) host('PCJumToPad');"
                           "  });"
                           "}</script>";
  return Page("收银台", body);
}

// The payment: a paid order for the pad, whose time grows by the days from now or from its end.
Json::Value Pay(ServiceState& state, const std::string& body) {
  auto doc = wire::Parse(body);
  if (!doc || !doc->isObject() || !(*doc)["session"].isString() || !(*doc)["padCode"].isString() ||
      !(*doc)["days"].isInt())
    return wire::Envelope(kCodeBadParameter, "参数错误");
  auto session = state.model.FindSession((*doc)["session"].asString());
  if (!session) return wire::Envelope(kCodeSessionInvalid, kTextSessionInvalid);
  const int days = (*doc)["days"].asInt();
  if (days < 1 || days > kMaxDays) return wire::Envelope(kCodeBadParameter, "购买天数无效");
  const std::string code = (*doc)["padCode"].asString();
  std::optional<Pad> pad;
  for (const Pad& p : state.model.Pads(session->userId))
    if (p.padCode == code && p.authStatus != 2) pad = p;
  if (!pad) return wire::Envelope(1106019, "云手机不存在");
  const int64_t now = wire::NowMs();
  pad->expireTime = std::max(now, pad->expireTime) + days * kDayMs;
  if (!state.model.UpdatePad(*pad)) return wire::Envelope(1106019, "云手机不存在");
  DemoOrder order;
  order.userId = session->userId;
  order.orderTime = now;
  order.orderPrice = days * 100;
  order.goodsName = "续费 " + std::to_string(days) + " 天";
  order.padCode = code;
  Json::Value root = wire::Envelope(kCodeOk, "success");
  root["orderId"] = state.purchases.AddOrder(order);
  root["expireTime"] = Json::Int64(pad->expireTime);
  return root;
}

}  // namespace

void ServePurchasePage(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec) {
  rec.query = wire::QueryMap(wire::TargetQuery(req.target), false);
  rec.code = -1;
  res.status = 200;
  const std::string html = "text/html;charset=UTF-8";
  if (req.path == kPageCashierPay && req.method == "POST") {
    const Json::Value root = Pay(state, req.body);
    rec.code = root["code"].asInt();
    res.set_content(wire::Compact(root), "application/json;charset=UTF-8");
  } else if (req.path.rfind(kPagePicture, 0) == 0 && req.path.size() > 4 &&
             req.path.compare(req.path.size() - 4, 4, ".png") == 0) {
    res.set_content(std::string(kPicture, sizeof(kPicture) - 1), "image/png");
  } else if (req.path == kPageBuy) {
    res.set_content(BuyPage(state, req, PageSession(state, rec.query)), html);
  } else if (req.path == kPageOrder) {
    res.set_content(OrderPage(state, PageSession(state, rec.query)), html);
  } else if (req.path == kPageProxy) {
    res.set_content(Page("代理服务", Navigation()), html);
  } else if (req.path == kPageCashier) {
    res.set_content(CashierPage(rec.query), html);
  } else {
    res.status = 404;
    res.set_content("<html><body>not found</body></html>", html);
  }
  rec.httpStatus = res.status;
}

}  // namespace zu::demo
