// Umbrella header of the browser-engine interface.
#pragma once

#include "cef/app.h"
#include "cef/base.h"
#include "cef/browser.h"
#include "cef/client.h"
#include "cef/v8.h"
#include "cef/values.h"
