// Named process mutexes of the client, the installer and the updater.
#pragma once

#include <string>

bool IsInstallerRunning();
bool IsUpdaterRunning();
bool CreateClientMutex();
void ReleaseClientMutex();

namespace util {
// A named mutex of the Windows layer, seen by the user's other processes.
// Answers false when the name was already taken.
bool AcquireNamedMutex(const std::string& name);
void ReleaseNamedMutex(const std::string& name);
bool NamedMutexExists(const std::string& name);
}  // namespace util
