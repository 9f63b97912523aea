#include "devicelist/device_area_hooks.h"

#include <utility>

namespace devlist {
namespace {

DeviceAreaHooks& Hooks() {
  static DeviceAreaHooks hooks;
  return hooks;
}

}  // namespace

void SetDeviceAreaHooks(DeviceAreaHooks hooks) { Hooks() = std::move(hooks); }

const DeviceAreaHooks& AreaHooks() { return Hooks(); }

}  // namespace devlist
