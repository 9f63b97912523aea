/*
 * Maps a mark type to the picture a tile or a row shows, as plain functions without state.
 */
#include "devicelist/pad_marks.h"

namespace devlist {

std::wstring TileMarkPicture(int type, bool macro, bool smallTile, bool iosRestarting) {
  // The name is put together from kind, result and size: a successful macro on a small tile gives
  // "MainUI/img/p-macro-succ-min.png".
  const std::wstring size = smallTile ? L"-min.png" : L"-max.png";
  const std::wstring kind = macro ? L"MainUI/img/p-macro-" : L"MainUI/img/p-sync-";
  switch (type) {
    case kMarkSuccess: return kind + L"succ" + size;
    case kMarkDisabled:
      // A disabled sync pad shows nothing but an iOS pad restarting; a macro shows it disabled.
      if (iosRestarting) return L"MainUI/img/ios-reboot" + size;
      return macro ? kind + L"dis" + size : std::wstring();
    case kMarkFailed: return kind + L"failed" + size;
    case kMarkRestarting: return L"MainUI/img/ios-reboot" + size;
    default: return {};
  }
}

std::wstring RowMarkPicture(int type, bool macro) {
  switch (type) {
    case kMarkSuccess: return macro ? L"MainUI/img/list-macro-succ.png" : L"MainUI/img/p-sync-succ-max.png";
    // Unlike the tile, a row shows the disabled picture for sync too; only success differs between
    // macro and sync.
    case kMarkDisabled: return L"MainUI/img/p-sync-dis-max.png";
    case kMarkFailed: return L"MainUI/img/p-sync-failed-max.png";
    case kMarkRestarting: return L"MainUI/img/list-ios-reboot.png";
    default: return {};
  }
}

// State 0 gives mark 1 and any other value gives 3.
int MarkOfConnectState(int state) { return state == 0 ? kMarkSuccess : kMarkFailed; }

}  // namespace devlist
