// The engine's load failures as the interface's network error codes and texts.
#pragma once

#include <glib.h>

#include <string>

#include "cef/client.h"

namespace zu::cef {

struct LoadError {
  CefErrorCode code;
  std::string text;  // "ERR_CONNECTION_REFUSED"
};

LoadError ToLoadError(const GError* error);
const char* ErrorName(CefErrorCode code);

}  // namespace zu::cef
