// Hands over to the updater: copies the two libraries it needs, gives up the
// client mutex and starts "Update.exe" with the client's process id.
#pragma once

#include <string>

#include "win/types.h"

namespace shell {

// Copies "libeay32.dll" and "ssleay32.dll" from the program folder to the
// temporary folder (results not checked) and releases the client mutex.
void PrepareUpdater();
// Starts the updater with "Client <pid>" followed by extra (when not empty).
// False when there is no updater or it could not be started.
bool StartUpdater(HWND owner, const std::wstring& extra);

}  // namespace shell
