#include "win/presenter.h"

#include <atomic>

namespace zu::win {
namespace {
std::atomic<IPresenter*> gPresenter{nullptr};
}

IPresenter* SetPresenter(IPresenter* presenter) { return gPresenter.exchange(presenter); }

IPresenter* GetPresenter() { return gPresenter.load(); }

void NotifyFramePresented(HWND hwnd) {
  if (IPresenter* p = gPresenter.load()) p->OnFramePresented(hwnd);
}

}  // namespace zu::win
