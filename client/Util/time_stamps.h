// Texts stamped with the local time or the service time.
#pragma once

#include <string>

namespace CommonUtil {

std::string FormatLocalTimeMs();
// Batch number of a cloud-disk transfer: "panbn_<service time in ms>_<user id>".
std::string MakePanBatchNo();

}  // namespace CommonUtil
