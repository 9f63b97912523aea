// Codes the SDK gives to onDisconnected / onError and returns from start(): the upper 16 bits name the
// module, the lower 16 bits the entry. Pads may send other codes; those are passed on unchanged.
#pragma once

namespace qvplay {

enum ErrorCode : int {
  kErrFrameTooLong = 0x20001,
  kErrUnknownMessage = 0x20002,
  kErrMalformedMessage = 0x20003,
  kErrVideoRejected = 0x20004,
  kErrVersionTooLow = 0x2000A,

  kErrNetworkLost = 0x30003,
  kErrReconnectFailed = 0x30004,
  kErrTakenOver = 0x30005,
  kErrIdle = 0x30006,
  kErrPadDisabled = 0x30008,
  kErrNotYourPad = 0x3000A,
  kErrPadExpired = 0x3000B,
  kErrSessionRefused = 0x3000D,
  kErrNoControlTime = 0x30012,

  kErrHandshakeTimeout = 0x40095,
  kErrHandshakeEmpty = 0x40096,
  kErrConnectFailed = 0x428CD,
};

}  // namespace qvplay
