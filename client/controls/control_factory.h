// Makes the client's own controls known to the kit's control factory.
#pragma once

#include <vector>

#include "duilib/Utils/UIString.h"

// Registers the 29 own controls; call once at start-up before the first skin is built.
void RegisterCustomControls();

// The registered class names in registration order.
const std::vector<DuiLib::CDuiString>& CustomControlNames();
