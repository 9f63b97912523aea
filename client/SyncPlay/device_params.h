// The group manager's record of one pad: its nodes from the connection
// information, the two video levels and a listener of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SyncPlay/play_listener.h"
#include "qvplay/manage.h"

namespace sync_play {

inline constexpr int kPadsPerGroup = 50;
inline constexpr int kNoConnectRecord = 10000;
inline constexpr int kInvalidConnectRecord = 10001;

// Levels 0 (large) and 1 (small) of the preview and group streams.
extern const VideoLevel kVideoLevels[2];

// Groups of up to 50 pads.
int GroupCount(size_t pads);

// Where a pad's session is reached.
enum class NodeSource { kControlNodes, kScreenNodes };

// Reports the refusal as connect state (pad, 1, code) and returns false when
// the pad has no usable record.
bool BuildDeviceParams(const std::string& padCode, std::int64_t userId, NodeSource source, bool large, bool visible,
                       std::vector<std::unique_ptr<PlayListener>>& listeners, QvManageParams& out);

// C strings of a list of codes, valid while the list lives.
std::vector<const char*> CodePointers(const std::vector<std::string>& codes);

}  // namespace sync_play
