// Window messages of the client by name: the service client, the window framework, the
// main window and the play host's windows speak these numbers.
//
// The layer refuses a message from another process unless the receiving process allows
// its number; kCrossProcessMessages marks the ones the play host's windows post or send
// to the main window (integer parameters only). Everything else stays in the process,
// above all kMsgRequestResult, whose first parameter is a record pointer.
#pragma once

#include "win/types.h"

enum ClientMessage : UINT {
  kMsgRequestResult = 1040,      // WM_USER + 16: a finished request; wParam is its record
  kMsgMenuCommand = 1145,        // a menu element was clicked; wParam is its name (the kit's WM_MENUCLICK)
  kMsgMacroRefreshCheck = 2039,  // lParam 1 new pads, 2 duration changes, 3 grades: refresh unless play or a macro runs
  kMsgPlayIosLayout = 3034,
  kMsgPlayReconnectShown = 3040,
  kMsgPlayDeviceRestarting = 3668,
  kMsgAbnormalChanged = 3669,
  kMsgRefreshDeviceList = 3681,
  kMsgShowText = 3684,
  kMsgReqUserInfo = 3686,
  kMsgOpenCashier = 3700,    // wParam a heap text of the cashier's query, lParam a heap copy of the gift-box text
                             // (both new[]; the receiver frees them)
  kMsgExchangeState = 9729,  // wParam a heap list of pads waiting for exchange (the receiver frees it),
                             // lParam 1 when the desktop icons move with the pads
  kMsgShowWaiting = 11042,   // wParam 1 shows the waiting animation, 2 hides it
  kMsgRefreshUnlessPlaying = 11048,  // refresh the device list unless a play window is open
  kMsgCloseMain = 11049,
  kMsgTrayIcon = 12026,
  kMsgTrayRestore = 12027,  // lParam of kMsgTrayIcon
  kMsgTrayExit = 12028,     // lParam of kMsgTrayIcon
  kMsgSignOut = 21026,
  kMsgNetworkTest = 21040,         // the batch menu asks for the connection test dialog
  kMsgMacroPlanNameTaken = 21047,  // wParam a heap copy of a plan name, lParam an int* set to 1 when taken
  kMsgPlayRecordingSaved = 21054,
  kMsgComingSoon = 21059,
  kMsgBuyFromOrders = 21063,      // the order list's buy button: the buy tab
  kMsgTakeSpeedFree = 21125,      // wParam 1: the user takes the free speed-up offered
  kMsgSpeedFreeAnswered = 21128,  // the free speed-up offer closed; wParam 1 when it was taken
  kMsgAdvertResult = 21076,       // wParam the advert key, lParam 0 picture ready or -1 none
  kMsgRedBeansExchanged = 21070,  // wParam a heap copy (std::string) of the pad code; the receiver frees it
  kMsgAskSignOut = 21065,
  kMsgSessionInvalid = 21066,  // the service found the session gone; wParam 1 from the service client
  kMsgMacroStopped = 21084,    // wParam a heap copy of the stopped command's name; the receiver frees it
  kMsgBusy = 21085,
  kMsgSearchHistoryClear = 21096,       // the app search's drop-down: clear the history
  kMsgSearchHistoryPick = 21097,        // wParam a heap copy of a history entry to search (the receiver frees it)
  kMsgExchangeSucceeded = 21098,        // every pad of an exchange succeeded: the success box
  kMsgUploadChecked = 21106,            // wParam the upload item id, lParam a heap cloud::UploadItem (read file)
  kMsgUploadFailed = 21108,             // wParam the upload item id, lParam the failure code
  kMsgCloudFilesChanged = 21110,        // an upload finished or a file left the disk: the lists read again
  kMsgUploadFinished = 21117,           // wParam the upload item id, lParam a heap copy of its name (std::string*)
  kMsgUploadProgress = 21119,           // wParam the upload item id, lParam a heap UploadProgressPost
  kMsgUploadSameFile = 21121,           // wParam the dropped upload item id, lParam the id of the same file's item
  kMsgCloudEntranceRead = 21122,        // the cloud disk's space and state were read again
  kMsgCloudDiskShown = 21134,           // wParam 1 shows the cloud-disk tab, 0 hides it
  kMsgClipNoteRefresh = 21140,          // the paste note forgets its results and reads the group's pads again
  kMsgCloudPageAnswered = 21141,        // a cloud-disk page took a reply: the device list reads its pads again
  kMsgDataTransferProgress = 21142,     // wParam a heap list of data-transfer progress records (the receiver frees it)
  kMsgLosslessExchangeStarted = 21143,  // wParam the user pad id, lParam the pad id
  kMsgTemplateProgress = 21149,         // wParam a heap TemplateProgressRecord (the main window frees it)
  kMsgCopyTaskFound = 21150,            // wParam a heap CopyTaskRecord (the main window frees it)
  kMsgCopyProgress = 21153,             // wParam a heap CopyProgressNotice (the main window frees it)
  kMsgMonitorSummary = 21161,           // the network monitor wrote a summary
  kMsgCloudFilesQueued = 21169,         // local files joined the upload queue
  kMsgPadTransferProgress = 21170,      // wParam the task index, lParam a heap UploadProgress (the receiver frees it)
  kMsgPadTaskState = 21171,             // lParam a heap TaskStateReport (the receiver frees it)
  kMsgCloudQueueEmptied = 21172,        // wParam 100: the last upload row left the upload queue
  kMsgOpenOrders = 29697,               // the order window over the main window
};

// The messages other processes may deliver to this process's windows.
inline constexpr UINT kCrossProcessMessages[] = {
    kMsgPlayIosLayout, kMsgPlayReconnectShown, kMsgPlayDeviceRestarting, kMsgPlayRecordingSaved, kMsgSessionInvalid,
};

constexpr bool CrossesProcesses(UINT msg) {
  for (UINT allowed : kCrossProcessMessages) {
    if (allowed == msg) return true;
  }
  return false;
}

static_assert(!CrossesProcesses(kMsgRequestResult), "a record pointer never leaves its process");

// Lets the marked messages in from other processes (ChangeWindowMessageFilter).
void AllowCrossProcessMessages();

int AllowWindowMessage(UINT message, bool allow);
