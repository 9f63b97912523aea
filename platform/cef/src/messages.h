// Process messages as the engine's user messages: the name, and a parameter
// tuple of the browser id, the frame it concerns (id, main or not, address)
// and the argument list.
#pragma once

#include <optional>

#include "cef/values.h"

typedef struct _WebKitUserMessage WebKitUserMessage;

namespace zu::cef {

struct FrameRef {
  int browserId = 0;
  int64_t frameId = 0;  // 0: the page's main frame, whichever it is
  bool isMain = false;
  std::string url;
};

struct Envelope {
  FrameRef frame;
  CefRefPtr<CefProcessMessage> message;
};

// A floating user message ready to send.
WebKitUserMessage* ToUserMessage(const FrameRef& frame, const CefProcessMessage& message);
// Nothing when the message is not one of ours (another name space or shape).
std::optional<Envelope> FromUserMessage(WebKitUserMessage* message);

}  // namespace zu::cef
