// Another program dragging files onto a window: the source's side of the X drag-and-drop protocol
// (version 5) on a connection of its own, answering the target's request for the URI list itself.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>

namespace zu::testkit {

class XdndSource {
 public:
  explicit XdndSource(const std::string& display);
  ~XdndSource();
  XdndSource(const XdndSource&) = delete;
  XdndSource& operator=(const XdndSource&) = delete;
  bool ok() const { return d_ != nullptr; }

  // The protocol version a window announces (0: not a drop target).
  long AwareVersion(::Window target);
  // Enters `target` offering one type and moves to a screen point: the accept bit of the target's
  // status (nullopt: no status within the deadline).
  std::optional<bool> EnterAndMove(::Window target, const char* type, int x, int y);
  // Drops and hands `uriList` over when asked (unless `answer` is false, as a source that hangs): the
  // accept bit of the target's finish (nullopt: none within the deadline).
  std::optional<bool> Drop(::Window target, const std::string& uriList, bool answer = true);
  // Enter, move and drop at a point: true when the target took the files.
  bool DropFiles(::Window target, int x, int y, const std::string& uriList);

  // "file://" URI of an absolute local path, with the characters a URI cannot hold percent-encoded.
  static std::string FileUri(const std::string& path);

 private:
  ::Atom Intern(const char* name);
  void Send(::Window target, const char* type, long l0, long l1, long l2, long l3, long l4);
  // Handles this connection's events until done() takes one or the deadline passes.
  void Serve(const std::function<bool(const XEvent&)>& done);

  Display* d_ = nullptr;
  ::Window window_ = 0;
};

}  // namespace zu::testkit
