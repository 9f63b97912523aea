// The package both sides of the play channel put into a slot: a 36-byte
// header (id, flag, sender's pad code, total length) and an optional payload
// that ends with one NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace play {

// Message ids from the play host to the main client.
enum HostMsg : std::int32_t {
  kHostReport = 0,
  kHostWndCreated = 2,
  kHostWndDestroyed = 3,
  kHostCameraInput = 4,
  kHostAudioInput = 5,
  kHostPlayInfo = 6,
  kHostNextPadInfo = 7,
  kHostNeedSession = 8,
  kHostScreenshot = 9,
  kHostPadIds = 10,
  kHostSyncWndSizeToast = 11,
  kHostDeepRebootResult = 12,
  kHostReset = 13,
  kHostIosAd = 14,
  kHostListKeyMapping = 15,
  kHostText = 16,
  kHostReqPadInfo = 18,
  kHostBatchAddApp = 19,
  kHostLiveStream = 20,
  kHostNextPadCodeOk = 21,
  kHostClipboardClick = 22,
  kHostRightBarState = 24,
  kHostScreenDirect = 25,
  kHostRemoveMap = 26,
  kHostDeepReboot = 27,
  kHostReqSshInfo = 28,
  kHostConnectState = 29,
  // Text: the key mapping the window's editor saved (its JSON form); the main
  // client saves it with the service and answers with kMainSaveKeyMapping.
  // Numbered after every id of both directions, so no older id changes.
  kHostSaveKeyMapping = 56,
};

// Message ids from the main client to the play host.
enum MainMsg : std::int32_t {
  kMainVideo = 30,
  kMainAudio = 31,
  kMainClipboardText = 32,
  kMainWndCnt = 33,
  kMainRecordCnt = 34,
  kMainShowShotWaiting = 35,
  kMainScreenshotClick = 36,
  kMainUpdateDirImg = 37,
  kMainMacroMode = 38,
  kMainReloadToolBar = 39,
  kMainIosAdAnswer = 40,
  kMainSessionInfo = 41,
  kMainTouchEvent = 42,
  kMainKeyEvent = 43,
  kMainAccelerometer = 44,
  kMainClipboardText2 = 45,
  kMainLocation = 46,
  kMainSwitchDev = 47,
  kMainListKeyMapping = 49,
  kMainSaveKeyMapping = 50,
  kMainSwitchKeyMapping = 51,
  kMainHotKeyInfo = 52,
  kMainPadInfo = 53,
  kMainDeepReboot = 54,
  kMainSshInfo = 55,
};

inline constexpr std::int32_t kNeverWrittenId = 9999;
inline constexpr std::size_t kSlotSize = 4194304;
inline constexpr std::size_t kHeaderSize = 36;
inline constexpr std::size_t kPadCodeField = 20;  // NUL-padded; a code keeps at most 19 bytes
inline constexpr std::size_t kFramePrefixSize = 12;
inline constexpr std::size_t kFlagOffset = 4;
inline constexpr std::size_t kPadCodeOffset = 5;
inline constexpr std::size_t kTotalLengthOffset = 28;
inline constexpr std::size_t kReservedOffset = 32;

// Bytes of the fixed binary records of ids 42 to 46, 0 for other ids.
std::size_t FixedRecordSize(std::int32_t id);

// One package as laid out in the slot.
class PlayPackage {
 public:
  // Header only: flag 1, total length 36. A pad code longer than 19 bytes is cut.
  PlayPackage(std::int32_t id, std::string_view padCode);
  // With a payload: its bytes and one NUL.
  PlayPackage(std::int32_t id, std::string_view padCode, std::string_view payload);
  static PlayPackage Frame(std::int32_t id, std::string_view padCode, std::int32_t kind, const char* data,
                           std::int32_t length);

  std::int32_t Id() const;
  std::string PadCode() const;
  std::size_t TotalLength() const { return bytes_.size(); }
  const std::uint8_t* Bytes() const { return bytes_.data(); }

 private:
  PlayPackage() = default;
  void WriteHeader(std::int32_t id, std::string_view padCode);
  std::vector<std::uint8_t> bytes_;
};

// Why a received package was refused.
enum class PackageFault {
  kNone,
  kTooShort,        // fewer than 36 bytes, or a total length below 36
  kTooLong,         // a total length above the slot size
  kLengthMismatch,  // the total length does not match the bytes copied
  kPadCodeOpen,     // the pad code field holds no NUL
  kFrameTooShort,   // a frame whose prefix or data length passes the payload
  kRecordTooShort,  // a fixed binary record longer than the payload
};
const char* PackageFaultText(PackageFault fault);

// A package copied out of a slot and checked; the views point into it.
class ReceivedPackage {
 public:
  // Checks the bytes the peer wrote before anything else reads them; this is
  // the whole input surface of the channel (and its fuzz target).
  static std::optional<ReceivedPackage> Parse(const std::uint8_t* data, std::size_t size,
                                              PackageFault* fault = nullptr);
  static std::optional<ReceivedPackage> Parse(std::vector<std::uint8_t> bytes, PackageFault* fault = nullptr);

  std::int32_t Id() const { return id_; }
  const std::string& PadCode() const { return padCode_; }
  std::size_t TotalLength() const { return bytes_.size(); }
  // The payload cut at its first NUL (empty without a payload).
  std::string_view Text() const;
  // Frames (ids 30, 31): the kind and the data that follows the prefix.
  std::int32_t FrameKind() const;
  std::string_view FrameData() const;
  // Fixed binary records (ids 42 to 46): the i-th 32-bit field.
  std::int32_t IntAt(std::size_t index) const;
  float FloatAt(std::size_t index) const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::int32_t id_ = 0;
  std::string padCode_;
};

}  // namespace play
