/*
 * Finds out whether the sandbox works by trying it: bubblewrap runs the command "true" inside
 * fresh namespaces, and a zero exit status means yes. The call blocks until that process ends.
 */
#include "sandbox.h"

#include <glib.h>

namespace zu::cef {

bool SandboxUsable(std::string* whyNot) {
  // The same kinds of namespaces the engine asks bubblewrap for.
  const char* argv[] = {"bwrap",
                        "--ro-bind",
                        "/",
                        "/",
                        "--dev",
                        "/dev",
                        "--proc",
                        "/proc",
                        "--unshare-pid",
                        "--unshare-ipc",
                        "--unshare-uts",
                        "--unshare-net",
                        "--die-with-parent",
                        "true",
                        nullptr};
  gint status = 0;
  GError* error = nullptr;
  gchar* err = nullptr;
  // Stderr is captured to explain a refusal, and stdout is discarded.
  const bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr,
                                GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr, nullptr,
                                nullptr, &err, &status, &error) != FALSE;
  bool ok = ran && g_spawn_check_wait_status(status, nullptr);
  // The reason is the spawn error if bubblewrap did not start, else its own stderr, else a fixed
  // text. On success whyNot is left untouched.
  if (!ok && whyNot) *whyNot = error ? error->message : (err && *err ? err : "bubblewrap refused its namespaces");
  if (error) g_error_free(error);
  g_free(err);
  return ok;
}

}  // namespace zu::cef
