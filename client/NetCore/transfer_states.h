// The states of the service's progress rows (templates being made and data transfers, request 145),
// read the same way by every follower: 100 is the end, 11, 31, 90 and 91 are failures that end the
// work, every other state is work under way.
#pragma once

namespace net {

enum class TransferOutcome { kUnderWay, kDone, kFailed };

constexpr TransferOutcome TransferStateOutcome(int state) {
  switch (state) {
    case 100: return TransferOutcome::kDone;
    case 11:
    case 31:
    case 90:
    case 91: return TransferOutcome::kFailed;
    default: return TransferOutcome::kUnderWay;
  }
}

}  // namespace net
