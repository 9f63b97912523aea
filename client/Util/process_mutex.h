// Named process mutexes of the client, the installer and the updater.
#pragma once

#include <string>

bool IsInstallerRunning();
bool IsUpdaterRunning();
bool CreateClientMutex();
void ReleaseClientMutex();

namespace util {
// A named mutex held by this process (a lock file in the per-user runtime
// folder, so other processes see it). Answers false when another holds it.
bool AcquireNamedMutex(const std::string& name);
void ReleaseNamedMutex(const std::string& name);
bool NamedMutexExists(const std::string& name);
}  // namespace util
