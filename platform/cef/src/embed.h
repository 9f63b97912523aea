// Shows a toolkit window inside a top-level window of the client's display:
// the toolkit window is reparented into the client's X window at the place of
// the layer's child window, follows its moves, sizes and visibility, and takes
// the keyboard focus when clicked (the client's window speaks no embedding
// protocol, so focus is handed over explicitly). UI thread only.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>

namespace zu::cef {

struct Placement {
  std::uint64_t topLevel = 0;  // the layer's top-level window (the display backend's key)
  int x = 0, y = 0;            // relative to the top-level window's origin
  int width = 0, height = 0;
  bool visible = false;
};

class Embedding {
 public:
  // Takes the toolkit window; it stays unmapped until placed.
  void Attach(GtkWidget* window);
  void Place(const Placement& placement);
  // Back to the root window, unmapped: done before the client's window goes away.
  void Detach();
  // The toolkit destroyed the window itself: nothing of it is touched again.
  void Forget();
  // Gives the X keyboard focus to the toolkit window.
  void Focus(std::uint32_t time);
  GtkWidget* window() const { return window_; }
  std::uint64_t parentXid() const { return parent_; }

 private:
  void Apply();
  static gboolean Retry(gpointer self);

  GtkWidget* window_ = nullptr;
  Placement wanted_;
  std::uint64_t parent_ = 0;
  unsigned retry_ = 0;
};

}  // namespace zu::cef
