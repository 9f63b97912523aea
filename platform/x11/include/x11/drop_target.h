// The receiving side of the X drag-and-drop protocol (version 5) for one top-level window: it
// answers a source's enter and position messages with its status, asks the source for the dragged
// URI list when the drop comes, and hands the local files on to the sink. Event thread only.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "win/api.h"
#include "x11/connection.h"
#include "x11/types.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

// The local paths of a "text/uri-list" (one URI a line, CR LF or LF, '#' lines are comments):
// file URIs on this host ("file:///p", "file://localhost/p" or with this host's name), percent-decoded,
// in their order. Other schemes, other hosts, relative or undecodable paths and paths that are not
// UTF-8 are left out.
std::vector<std::string> FilePathsOfUriList(const std::string& list, const std::string& hostName);

class DropTarget {
 public:
  static constexpr long kVersion = 5;
  // How long the source may take to hand over its list once it dropped.
  static constexpr int kSelectionWaitMs = 5000;

  DropTarget(Connection& connection, Sink& sink, WindowKey key) : connection_(connection), sink_(sink), key_(key) {}

  // Marks `window` as a drop target for sources (XdndAware), or no longer.
  void SetAware(::Window window, bool aware);
  // Handles the protocol's client messages and the answer to the list request; false for other events.
  bool OnEvent(::Window window, const XEvent& event);
  // The source did not hand its list over in time: the drop fails. `drop` names the drop waited for.
  void GiveUp(::Window window, unsigned drop);

  // The drop waiting for the source's list (0: none), for the caller's timer.
  unsigned pendingDrop() const { return pending_ ? dropSerial_ : 0; }

 private:
  void Enter(const XClientMessageEvent& e);
  void Position(::Window window, const XClientMessageEvent& e);
  void Drop(::Window window, const XClientMessageEvent& e);
  void Received(::Window window, const XSelectionEvent& e);
  void SendStatus(::Window window, bool accept);
  void SendFinished(::Window window, bool accepted);
  void Reset();

  Connection& connection_;
  Sink& sink_;
  WindowKey key_;
  ::Window source_ = 0;
  long version_ = 0;
  bool offersUris_ = false;
  bool accepting_ = false;
  int rootX_ = 0, rootY_ = 0;
  bool pending_ = false;  // asked the source for its list
  unsigned dropSerial_ = 0;
};

}  // namespace zu::x11

ZU_WIN_API_END
