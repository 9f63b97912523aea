/*
 * Checks the DPI parser on resource strings, then a live backend against a private X server. The
 * second test reads the defaults, publishes a work area and resources through a separate
 * connection, and waits until the backend's snapshot follows.
 */
#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include "x11/backend.h"
#include "xvfb_server.h"

namespace zu::x11 {
namespace {

TEST(Screens, DpiComesFromTheXftResource) {
  struct Case {
    const char* resources;
    int dpi;
  } cases[] = {{nullptr, 96},
               {"", 96},
               {"Xft.dpi:\t144\n", 144},
               {"Xft.antialias:\t1\nXft.dpi: 120.4\n", 120},
               {"Xft.dpi:\tlots\n", 96},
               {"Xft.dpi: 5000\n", 96}};
  for (const auto& c : cases) EXPECT_EQ(Screens::DpiFromResources(c.resources), c.dpi) << c.resources;
}

TEST(Screens, MonitorsWorkAreaAndDpiFollowTheServer) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::RecordingSink sink;
  auto backend = Backend::Open(sink, xvfb->name().c_str());
  ASSERT_NE(backend, nullptr);
  auto monitors = backend->screens().Monitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].rect, (Rect{0, 0, 1280, 800}));
  // With no work area published, the monitor's whole rectangle counts.
  EXPECT_EQ(monitors[0].work, monitors[0].rect);
  EXPECT_TRUE(monitors[0].primary);
  EXPECT_EQ(backend->screens().Dpi(), 96);

  // What a desktop would publish: a panel at the bottom and a larger font scale.
  testing::Probe probe(xvfb->name());
  Display* d = probe.display();
  const ::Window root = DefaultRootWindow(d);
  long area[4] = {0, 0, 1280, 760};
  XChangeProperty(d, root, XInternAtom(d, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(area), 4);
  const char resources[] = "Xft.dpi:\t144\n";
  // The length leaves out the terminating zero.
  XChangeProperty(d, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources), sizeof resources - 1);
  // The backend learns of the properties through events on its own connection, so the new values
  // arrive some time after the writes.
  EXPECT_TRUE(probe.Until([&] {
    auto now = backend->screens().Monitors();
    return now[0].work == Rect{0, 0, 1280, 760} && backend->screens().Dpi() == 144;
  }));
  // Takes both properties off the root again, so that they do not affect a later user of the same
  // server.
  XDeleteProperty(d, root, XInternAtom(d, "_NET_WORKAREA", False));
  XDeleteProperty(d, root, XA_RESOURCE_MANAGER);
  XSync(d, False);
}

}  // namespace
}  // namespace zu::x11
