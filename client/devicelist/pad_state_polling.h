// The device area's side of the pad status poller: it registers the area's
// window with the poller and brings the rows and tiles of a pad up to date
// when the poller (or a play window) says its state changed.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

class DeviceAreaHost;
class GroupBar;
class PadListView;
class PadTileView;

class PadStatePolling {
 public:
  PadStatePolling(DeviceAreaHost& host, PadListView& list, PadTileView& tiles, GroupBar& groups)
      : host_(host), list_(list), tiles_(tiles), groups_(groups) {}
  void Start(HWND window);
  void Stop();
  // The state message: the pad id as an owned text (the poller) or as a number (a play window).
  void OnPadStateChanged(LPARAM padIdParam);
  void OnPadOnline(const std::string& padCode);

 private:
  DeviceAreaHost& host_;
  PadListView& list_;
  PadTileView& tiles_;
  GroupBar& groups_;
  HWND target_ = nullptr;
};
