/*
 * Keeps a process-wide table from window handle to shared canvas, guarded by one mutex, so that
 * code holding only the handle can reach the pixels. Publishing a null canvas removes the window's
 * entry.
 */
#include <map>
#include <mutex>

#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIRender.h"

namespace DuiLib {
namespace {

struct Published {
  std::mutex mutex;
  std::map<HWND, std::shared_ptr<CCanvas>> canvases;
};

Published& Canvases() {
  static Published p;
  return p;
}

}  // namespace

void SetWindowCanvas(HWND hwnd, std::shared_ptr<CCanvas> canvas) {
  Published& p = Canvases();
  std::lock_guard<std::mutex> lock(p.mutex);
  if (canvas)
    p.canvases[hwnd] = std::move(canvas);
  else
    p.canvases.erase(hwnd);
}

std::shared_ptr<CCanvas> GetWindowCanvas(HWND hwnd) {
  Published& p = Canvases();
  std::lock_guard<std::mutex> lock(p.mutex);
  auto it = p.canvases.find(hwnd);
  return it == p.canvases.end() ? nullptr : it->second;
}

cairo_surface_t* GetWindowSurface(HWND hwnd) {
  // A window with a paint manager answers from that manager alone; if it has no canvas yet the
  // result is null, and the table is not consulted.
  if (CPaintManagerUI* pm = CPaintManagerUI::FromWindow(hwnd)) return pm->GetCanvas() ? pm->GetCanvas()->GetSurface() : nullptr;
  std::shared_ptr<CCanvas> canvas = GetWindowCanvas(hwnd);
  return canvas ? canvas->GetSurface() : nullptr;
}

}  // namespace DuiLib
