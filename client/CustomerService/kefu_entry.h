// The checks before customer service opens from the login window: the
// authorisation, the notice, and the agents' queue or the leave-message limit.
#pragma once

#include "win/types.h"

namespace cs {

// True when the customer-service page may open; every refusal has been shown to the user over parent.
bool PrepareCustomerService(HWND parent);

}  // namespace cs
