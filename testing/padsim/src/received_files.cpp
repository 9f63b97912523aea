// Files handed to the pads: kept per pad and shown on the pad's screen.
#include <stdlib.h>

#include "padsim/simulator.h"
#include "simulator_impl.h"

namespace zu::padsim {

bool Simulator::ReceiveFile(const std::string& padCode, const std::string& fileName, const std::string& sourcePath,
                            bool install) {
  PadFiles* files = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->FindPad(padCode) == nullptr) return false;
    if (!impl_->files) {
      std::string root = impl_->options.filesRoot;
      const bool owned = root.empty();
      if (owned) {
        char tmpl[] = "/tmp/zu_padsim_files_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) return false;
        root = tmpl;
      }
      impl_->files = std::make_unique<PadFiles>(root, owned);
    }
    files = impl_->files.get();
  }
  // The copy is made outside the simulator's lock: a large file must not hold up the pads' streams.
  if (!files->Receive(padCode, fileName, sourcePath, install)) return false;
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  if (pad == nullptr) return false;
  pad->screen.files.clear();
  for (const PadFile& f : files->Files(padCode)) pad->screen.files.push_back(f.name);
  pad->screen.installedApps = files->Apps(padCode);
  return true;
}

std::vector<PadFile> Simulator::Files(const std::string& padCode) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->files ? impl_->files->Files(padCode) : std::vector<PadFile>();
}

std::vector<std::string> Simulator::InstalledApps(const std::string& padCode) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->files ? impl_->files->Apps(padCode) : std::vector<std::string>();
}

}  // namespace zu::padsim
