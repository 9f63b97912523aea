#include "embed.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "x11/display.h"
#include "x11/backend.h"

namespace zu::cef {
namespace {

Display* XDisplayOf(GtkWidget* widget) { return GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(widget)); }

// The X window showing a top-level window of the layer, 0 while there is none yet.
std::uint64_t TopLevelXid(std::uint64_t key) {
  auto* backend = x11::DisplayBackend();
  auto window = backend ? backend->Find(key) : nullptr;
  return window ? window->xid() : 0;
}

}  // namespace

void Embedding::Attach(GtkWidget* window) {
  window_ = window;
  gtk_widget_realize(window_);
}

void Embedding::Place(const Placement& placement) {
  wanted_ = placement;
  Apply();
}

void Embedding::Apply() {
  if (!window_) return;
  if (wanted_.width > 0 && wanted_.height > 0) gtk_window_resize(GTK_WINDOW(window_), wanted_.width, wanted_.height);
  const std::uint64_t parent = TopLevelXid(wanted_.topLevel);
  if (parent == 0) {
    // The client's X window comes a little after its layer window: try again shortly.
    gtk_widget_hide(window_);
    if (wanted_.visible && retry_ == 0) retry_ = g_timeout_add(30, &Embedding::Retry, this);
    return;
  }
  if (!gtk_widget_get_realized(window_)) {
    // Its X window went with a parent destroyed under it: a new one is placed again.
    gtk_widget_realize(window_);
    parent_ = 0;
  }
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (!gdk) return;
  Display* display = XDisplayOf(window_);
  const ::Window xid = gdk_x11_window_get_xid(gdk);
  if (parent != parent_) {
    gtk_widget_hide(window_);
    XReparentWindow(display, xid, static_cast<::Window>(parent), wanted_.x, wanted_.y);
    parent_ = parent;
  }
  XMoveResizeWindow(display, xid, wanted_.x, wanted_.y, static_cast<unsigned>(std::max(wanted_.width, 1)),
                    static_cast<unsigned>(std::max(wanted_.height, 1)));
  if (wanted_.visible && wanted_.width > 0 && wanted_.height > 0) {
    gtk_widget_show_all(window_);
    XMapRaised(display, xid);
  } else {
    gtk_widget_hide(window_);
  }
  XFlush(display);
}

gboolean Embedding::Retry(gpointer data) {
  auto* self = static_cast<Embedding*>(data);
  self->retry_ = 0;
  self->Apply();
  return G_SOURCE_REMOVE;
}

void Embedding::Detach() {
  if (retry_ != 0) g_source_remove(retry_);
  retry_ = 0;
  if (!window_) return;
  gtk_widget_hide(window_);
  // A parent destroyed before the view left it took the view's X window along (the toolkit then has
  // none): there is nothing to move out.
  GdkWindow* gdk = gtk_widget_get_realized(window_) ? gtk_widget_get_window(window_) : nullptr;
  if (parent_ != 0 && gdk) {
    Display* display = XDisplayOf(window_);
    XReparentWindow(display, gdk_x11_window_get_xid(gdk), DefaultRootWindow(display), 0, 0);
    // Done on the server before the client's window may be destroyed.
    XSync(display, False);
  }
  parent_ = 0;
  wanted_.visible = false;
}

void Embedding::Forget() {
  if (retry_ != 0) g_source_remove(retry_);
  retry_ = 0;
  window_ = nullptr;
  parent_ = 0;
}

void Embedding::Focus(std::uint32_t time) {
  if (!window_ || parent_ == 0) return;
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (!gdk) return;
  XSetInputFocus(XDisplayOf(window_), gdk_x11_window_get_xid(gdk), RevertToParent, time);
}

}  // namespace zu::cef
