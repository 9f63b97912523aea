// Basic types of the browser-engine interface: counted references, the
// engine's string type, its threads and its text encoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

template <class T>
using CefRefPtr = std::shared_ptr<T>;

// Text as the engine passes it around: UTF-8 inside, convertible to and from
// wide text. An invalid sequence becomes U+FFFD rather than being dropped.
class CefString {
 public:
  CefString() = default;
  CefString(const std::string& utf8) : utf8_(utf8) {}
  CefString(const char* utf8) : utf8_(utf8 ? utf8 : "") {}
  CefString(const std::wstring& wide);
  CefString(const wchar_t* wide);

  const std::string& ToString() const { return utf8_; }
  std::wstring ToWString() const;
  bool empty() const { return utf8_.empty(); }
  size_t length() const { return utf8_.size(); }
  void clear() { utf8_.clear(); }
  bool operator==(const CefString& other) const { return utf8_ == other.utf8_; }
  bool operator!=(const CefString& other) const { return utf8_ != other.utf8_; }
  bool operator<(const CefString& other) const { return utf8_ < other.utf8_; }

 private:
  std::string utf8_;
};

struct CefPoint {
  int x = 0;
  int y = 0;
};

struct CefRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The engine's threads. TID_UI runs every browser-side handler; TID_RENDERER
// is the renderer's main thread, where script contexts live.
enum CefThreadId { TID_UI = 0, TID_RENDERER = 1 };

enum CefProcessId { PID_BROWSER = 0, PID_RENDERER = 1 };

using CefTask = std::function<void()>;

// True when called on that engine thread.
bool CefCurrentlyOn(CefThreadId thread);
// Queues the task on the engine thread; false when the engine is not running.
bool CefPostTask(CefThreadId thread, CefTask task);

CefString CefBase64Encode(const void* data, size_t size);
// Percent-escapes everything but letters, digits and "-_.!~*'()"; with
// usePlus a space becomes "+" instead of "%20".
CefString CefURIEncode(const CefString& text, bool usePlus);
CefString CefURIDecode(const CefString& text);
