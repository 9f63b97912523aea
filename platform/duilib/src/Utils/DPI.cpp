/*
 * Converts between skin units, defined at 96 DPI, and device pixels. Each CDPI copies the
 * process-wide default when it is constructed, so a later SetDefaultDPI does not change existing
 * objects.
 */
#include "duilib/Utils/DPI.h"

#include <atomic>

#include "duilib/Utils/UIGeometry.h"

namespace DuiLib {

namespace {
std::atomic<int> g_defaultDpi{96};
std::atomic<bool> g_defaultSet{false};
}  // namespace

void CDPI::SetDefaultDPI(int dpi) {
  // Zero and negative values fall back to 96, which also keeps ScaleBack from dividing by zero.
  g_defaultDpi = dpi > 0 ? dpi : 96;
  g_defaultSet = true;
}
bool CDPI::IsDefaultDPISet() { return g_defaultSet; }
int CDPI::GetDefaultDPI() { return g_defaultDpi; }

CDPI::CDPI() : m_dpi(g_defaultDpi) {}
void CDPI::SetDPI(int dpi) { m_dpi = dpi > 0 ? dpi : 96; }

// Rounds to the nearest pixel: at 144 DPI, 5 becomes 7.5 and then 8. ScaleBack turns that 8 into 5
// again.
int CDPI::Scale(int x) const { return m_dpi == 96 ? x : MulDivUI(x, m_dpi, 96); }
int CDPI::ScaleBack(int x) const { return m_dpi == 96 ? x : MulDivUI(x, 96, m_dpi); }
void CDPI::Scale(RECT* rc) const {
  rc->left = Scale(rc->left);
  rc->top = Scale(rc->top);
  rc->right = Scale(rc->right);
  rc->bottom = Scale(rc->bottom);
}
void CDPI::Scale(SIZE* sz) const {
  sz->cx = Scale(sz->cx);
  sz->cy = Scale(sz->cy);
}
void CDPI::Scale(POINT* pt) const {
  pt->x = Scale(pt->x);
  pt->y = Scale(pt->y);
}
void CDPI::ScaleBack(RECT* rc) const {
  rc->left = ScaleBack(rc->left);
  rc->top = ScaleBack(rc->top);
  rc->right = ScaleBack(rc->right);
  rc->bottom = ScaleBack(rc->bottom);
}
void CDPI::ScaleBack(SIZE* sz) const {
  sz->cx = ScaleBack(sz->cx);
  sz->cy = ScaleBack(sz->cy);
}
void CDPI::ScaleBack(POINT* pt) const {
  pt->x = ScaleBack(pt->x);
  pt->y = ScaleBack(pt->y);
}

}  // namespace DuiLib
