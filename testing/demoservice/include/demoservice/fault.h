// Faults that tests put on one endpoint of the demo service.
#pragma once

#include <string>

namespace zu::demo {

struct Fault {
  enum class Kind {
    None,            // answer normally (a delay may still apply)
    ErrorCode,       // HTTP 200 with the service's envelope carrying `code` and `message`
    HttpStatus,      // HTTP status `code` with a JSON error envelope
    BrokenBody,      // HTTP 200 with a body that is not JSON
    TruncatedBody,   // the real reply announced in full, cut in the middle, connection closed
    DropConnection,  // the connection is closed before any byte of a reply
  };

  Kind kind = Kind::None;
  int delayMs = 0;  // wait before answering, for every kind
  int code = 0;
  std::string message;
  std::string dataJson;  // the envelope's "data" of an error code, when set
  int times = -1;        // number of requests it applies to; -1 = until cleared

  static Fault Delay(int ms) {
    Fault f;
    f.delayMs = ms;
    return f;
  }
  static Fault Error(int code, std::string message = "demo error") {
    Fault f;
    f.kind = Kind::ErrorCode;
    f.code = code;
    f.message = std::move(message);
    return f;
  }
  // Server maintenance (-8888) with the notice the client shows: whether it has a picture and link, the picture,
  // the link, the message and the link's text.
  static Fault Maintenance(const std::string& noticeDataJson) {
    Fault f = Error(-8888, "服务器维护中");
    f.dataJson = noticeDataJson;
    return f;
  }
  static Fault Status(int status) {
    Fault f;
    f.kind = Kind::HttpStatus;
    f.code = status;
    return f;
  }
  static Fault Broken() {
    Fault f;
    f.kind = Kind::BrokenBody;
    return f;
  }
  static Fault Truncated() {
    Fault f;
    f.kind = Kind::TruncatedBody;
    return f;
  }
  static Fault Drop() {
    Fault f;
    f.kind = Kind::DropConnection;
    return f;
  }
  Fault& Times(int n) {
    times = n;
    return *this;
  }
};

}  // namespace zu::demo
