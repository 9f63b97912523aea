// Window messages of the device area (posted to the main window, which hands
// every message to the area), with what each parameter carries. A heap
// parameter belongs to the receiver, which frees it on every path, also when
// it ignores the message; one allocation rule per message:
//   text  = UTF-8 text from MakeMessageText (malloc), freed with free();
//   name  = a text the sender keeps and frees after the call (sent, never posted);
//   bytes = a byte string from MakeMessageBytes (new), taken back with TakeMessageBytes;
//   none  = no heap object.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"
#include "win/window.h"

enum PadCenterUIMessages : UINT {
  kMsgPlayPad = 21038,         // first: text (pad code)
  kMsgProgressText = 21053,    // first: text
  kMsgProgressValue = 21054,   // first: integer
  kMsgProgressClosed = 21055,  // none
  kMsgGroupShownAll = 21080,   // first: flag
  kMsgRowHighlight = 21081,    // first: flag
  kMsgReconnecting = 21093,    // none
  kMsgSyncEnded = 21167,       // none (a group-control session has ended)
  kMsgReloadPadList = 21141,   // none
  kMsgChangeLocation = 21166,  // none (the checked pads' change-location window)
  kMsgCheckChanged = 11036,    // first: text (pad id, may be null); second: low word select flag, high word check flag
  kMsgPadOnline = 3666,        // second: text (pad code)
  kMsgPadStateChanged = 3668,  // first: flag; second: text (pad id), or the id itself from a play window
  kMsgPadNamesChanged = 3671,  // none
  kMsgShowLoading = 11042,     // first: 1 show, 0 hide
  kMsgDeviceMenuCommand = 1145,  // first: name (the chosen entry of the per-device menu)
  kMsgReloadAfterMove = 21029,   // none (pads moved between groups: the lists are asked again)
  // A group-control window of a pad opened or closed: the master and non-master marks are drawn again.
  kMsgSyncWindowsChanged = 21168,  // none
  // A group-control window asks for its pad's reboot or reset (sent, never posted, in this process).
  kMsgRebootPad = 21137,  // first: name (the pad id as decimal text)
  kMsgResetPad = 21138,   // first: the whole 64-bit pad id itself (not positive: ignored)
  // Preview pictures and tiles
  kMsgPreviewPicture = 11034,  // first: bytes (an encoded picture); second: text (pad code)
  kMsgPreviewFailed = 21164,   // first: status (HTTP code or transfer result); second: text (pad code)
};

// A heap text for a message parameter (see the rule above).
WPARAM MakeMessageText(const std::string& text);
// Takes a text parameter back: its content, and the block is freed. Null, or a value that is no block
// of MakeMessageText (a number another process sent), gives "" and frees nothing.
std::string TakeMessageText(WPARAM text);
// The same, saying whether the value was such a block.
bool TakeOwnMessageText(WPARAM text, std::string* out);
// Frees the heap parameters of a message of this list that will not be handled (a queued message of an
// area that goes); other messages are left alone.
void FreeMessageParams(UINT msg, WPARAM wParam, LPARAM lParam);
// A pad id given as decimal text: the number, or 0 for anything else (empty, signs of other text, overflow).
int64_t PadIdOfText(const std::string& text);
// What a pad's window hears after the deep-restart check: {"depthInfoIds": ids} when there are ids, else
// {"migrationReceipt": receipt}; empty with neither.
std::string DeepRestartForward(const std::string& depthInfoIds, const std::string& receipt);
// A heap byte string for a message parameter, and taking it back (null gives "").
WPARAM MakeMessageBytes(std::string bytes);
std::string TakeMessageBytes(WPARAM bytes);
