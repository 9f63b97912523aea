#include "PlayerManager/ClipBoard/clip_paste_target.h"

#include <atomic>

namespace {
std::atomic<ClipPasteTarget*> g_target{nullptr};
}

void SetClipPasteTarget(ClipPasteTarget* target) { g_target = target; }
ClipPasteTarget* GetClipPasteTarget() { return g_target; }
