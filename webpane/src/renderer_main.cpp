// Entry point of the renderer extension the engine's web processes load: the
// renderer half of the bridge runs there, with the application object.
#include "client_app.h"

extern "C" __attribute__((visibility("default"))) void webkit_web_extension_initialize_with_user_data(
    void* extension, const void* /*userData*/) {
  CefStartRenderer(extension, std::make_shared<Webpane::ClientApp>());
}
