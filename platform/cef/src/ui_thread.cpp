#include "ui_thread.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <future>

namespace zu::cef {
namespace {

gboolean RunTask(gpointer data) {
  (*static_cast<CefTask*>(data))();
  return G_SOURCE_REMOVE;
}

void FreeTask(gpointer data) { delete static_cast<CefTask*>(data); }

}  // namespace

bool UiThread::Start() {
  if (thread_.joinable()) return display_;
  std::promise<bool> started;
  auto* loop = g_main_loop_new(g_main_context_default(), FALSE);
  loop_ = loop;
  thread_ = std::thread([this, loop, &started] {
    // The toolkit belongs to this thread from here on.
    const bool display = gtk_init_check(nullptr, nullptr);
    // The views live inside the client's X windows, which may be destroyed under them (the parent goes
    // first, or another client ends it): a request on such a window is answered with an error that the
    // toolkit would otherwise end the process for. Those errors are the views' to ignore.
    if (display)
      if (GdkDisplay* gdk = gdk_display_get_default(); gdk && GDK_IS_X11_DISPLAY(gdk))
        gdk_x11_display_error_trap_push(gdk);
    started.set_value(display);
    g_main_loop_run(loop);
    // What was queued after the loop ended still runs (and frees its data).
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  });
  id_ = thread_.get_id();
  display_ = started.get_future().get();
  return display_;
}

void UiThread::Stop() {
  if (!thread_.joinable()) return;
  auto* loop = static_cast<GMainLoop*>(loop_);
  Post([loop] { g_main_loop_quit(loop); });
  thread_.join();
  g_main_loop_unref(loop);
  loop_ = nullptr;
  id_ = {};
}

bool UiThread::Post(CefTask task) {
  if (!thread_.joinable() || !task) return false;
  PostToMainLoop(std::move(task));
  return true;
}

void PostToMainLoop(CefTask task) {
  // Always queued, also from the loop's own thread: a posted task never runs inside its poster.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, &RunTask, new CefTask(std::move(task)), &FreeTask);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

}  // namespace zu::cef
