// JSON.parse and JSON.stringify of the script-value model.
#pragma once

#include <optional>
#include <string>

#include "cef/v8.h"

namespace zu::cef {

// Null with error set when the text is not JSON.
CefRefPtr<CefV8Value> JsonParse(const std::string& text, std::string* error);
// Nothing for values that have no JSON form (undefined, functions); error
// set for circular structures.
std::optional<std::string> JsonStringify(CefRefPtr<CefV8Value> value, std::string* error);

// The global "JSON" object of a new context.
CefRefPtr<CefV8Value> MakeJsonObject();

}  // namespace zu::cef
