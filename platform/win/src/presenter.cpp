/*
 * Keeps two interface pointers, one for a presenter and one for desktop services, each in an
 * atomic slot that Shared supplies under its own key. A slot is null until it is set. The setters
 * swap the pointer and return the previous one; nothing here deletes either object, so their
 * lifetime is the callers' concern.
 */
#include "win/presenter.h"
#include "shared.h"

#include <atomic>

namespace zu::win {
namespace {
struct PresenterState {
  std::atomic<IPresenter*> presenter{nullptr};
};

PresenterState& St() {
  static PresenterState& s = zu::win::detail::Shared<PresenterState>("presenter");
  return s;
}
}  // namespace

IPresenter::~IPresenter() = default;

IPresenter* SetPresenter(IPresenter* presenter) { return St().presenter.exchange(presenter); }

IPresenter* GetPresenter() { return St().presenter.load(); }

}  // namespace zu::win

#include "win/desktop_services.h"

namespace zu::win {
namespace {
struct DesktopServicesState {
  std::atomic<IDesktopServices*> services{nullptr};
};

DesktopServicesState& Services() {
  static DesktopServicesState& s = zu::win::detail::Shared<DesktopServicesState>("desktop_services");
  return s;
}
}  // namespace

IDesktopServices::~IDesktopServices() = default;

IDesktopServices* SetDesktopServices(IDesktopServices* services) { return Services().services.exchange(services); }

IDesktopServices* GetDesktopServices() { return Services().services.load(); }

}  // namespace zu::win
