/*
 * Synthesizes pointer and keyboard input through XTest and reads back what the display shows, all
 * over one Xlib connection. That connection is null when the display could not be opened, so
 * connected() has to hold before anything else is called. Input goes out as single events, each
 * synced to the server, with pauses that let programs react in between. Windows() walks the window
 * tree afresh on every call, and FindWindow, Refresh and Describe build on it. Drawn combines
 * Refresh and Screenshot to tell when a program has painted.
 */
#include "x_user.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "wait_until.h"

namespace zu::journey {
namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Gaps between input events, long enough for a loaded machine to see each one on its own.
constexpr int kEventGapMs = 25;

std::string Utf8Property(Display* d, ::Window w, Atom name, Atom type) {
  Atom actual;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  std::string value;
  // The length counts 32-bit units, so at most 4096 bytes are read. A window that is gone, a
  // missing property or a value of another type gives an empty string.
  if (XGetWindowProperty(d, w, name, 0, 1024, False, type, &actual, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 8)
    value.assign(reinterpret_cast<char*>(data), count);
  if (data != nullptr) XFree(data);
  return value;
}

std::string TitleOf(Display* d, ::Window w) {
  std::string title = Utf8Property(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False));
  if (!title.empty()) return title;
  XTextProperty text{};
  if (XGetWMName(d, w, &text) != 0 && text.value != nullptr) {
    char** list = nullptr;
    int count = 0;
    // Negative results are errors; a positive one counts characters that could not be converted,
    // and the list is still usable then.
    if (Xutf8TextPropertyToTextList(d, &text, &list, &count) >= Success && count > 0 && list != nullptr)
      title = list[0];
    if (list != nullptr) XFreeStringList(list);
    XFree(text.value);
  }
  return title;
}

// Fills only the two class fields, and leaves them untouched when it returns false. Xlib allocates
// both strings, so each is freed here after copying.
bool ClassOf(Display* d, ::Window w, SeenWindow* out) {
  XClassHint hint{};
  if (XGetClassHint(d, w, &hint) == 0) return false;
  out->instance = hint.res_name != nullptr ? hint.res_name : "";
  out->windowClass = hint.res_class != nullptr ? hint.res_class : "";
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return true;
}

// The client window inside a window manager's frame: the first one down the tree with a class.
::Window ClientIn(Display* d, ::Window w, int depth) {
  SeenWindow probe;
  if (ClassOf(d, w, &probe)) return w;
  // The window passed in is depth 0, so windows down to depth 4 are tested for a class, but the
  // children of those at depth 4 are not looked at.
  if (depth > 3) return 0;
  ::Window root, parent, *children = nullptr;
  unsigned int count = 0;
  ::Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && found == 0; ++i) found = ClientIn(d, children[i], depth + 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Xlib's default handler ends the process on a protocol error. With this one, the failing call
// just returns its failure value, which the callers here test. The handler applies to the whole
// process, not to one connection.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Compares blue, green and red in turn and ignores the top byte. With tolerance 2, 0x102030 is
// near 0x122030 but not 0x132030, whose red is 3 away.
bool ColorNear(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

bool Image::SavePng(const std::string& path) const {
  if (empty()) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Cairo chooses the row length in bytes, so rows are copied one by one. RGB24 keeps each pixel
  // in a 32-bit word as 0xRRGGBB, the same layout as pixels_.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height_; ++y)
    std::memcpy(data + std::size_t(y) * stride, &pixels_[std::size_t(y) * width_], std::size_t(width_) * 4);
  cairo_surface_mark_dirty(surface);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

XUser::XUser(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
  // Windows come and go while they are looked at; a window gone meanwhile is no error here.
  XSetErrorHandler(IgnoreErrors);
}

XUser::~XUser() {
  if (d_ != nullptr) XCloseDisplay(d_);
}

// Waits until the server has processed the requests, so a pause that follows starts after the
// event was injected. False keeps events already queued.
void XUser::Flush() { XSync(d_, False); }

std::vector<SeenWindow> XUser::Windows() {
  std::vector<SeenWindow> seen;
  const ::Window rootWindow = DefaultRootWindow(d_);
  ::Window root, parent, *children = nullptr;
  unsigned int count = 0;
  XSync(d_, False);
  // The server lists children bottom to top, which gives the result its order.
  if (XQueryTree(d_, rootWindow, &root, &parent, &children, &count) == 0) return seen;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes frame{};
    if (XGetWindowAttributes(d_, children[i], &frame) == 0 || frame.map_state != IsViewable) continue;
    const ::Window client = ClientIn(d_, children[i], 0);
    if (client == 0) continue;
    SeenWindow w;
    w.id = client;
    XWindowAttributes a{};
    // The client is checked apart from its frame, as either can be unmapped or destroyed between
    // the calls.
    if (!ClassOf(d_, client, &w) || XGetWindowAttributes(d_, client, &a) == 0 || a.map_state != IsViewable) continue;
    ::Window child;
    // A client's own x and y are relative to its parent, often a frame. Translating its origin
    // gives root coordinates: at 1,24 inside a borderless frame at 100,50 it becomes 101,74.
    XTranslateCoordinates(d_, client, rootWindow, 0, 0, &w.rect.x, &w.rect.y, &child);
    w.rect.width = a.width;
    w.rect.height = a.height;
    w.title = TitleOf(d_, client);
    seen.push_back(w);
  }
  if (children != nullptr) XFree(children);
  return seen;
}

std::optional<SeenWindow> XUser::FindWindow(const std::function<bool(const SeenWindow&)>& match) {
  const auto all = Windows();
  // Searches from the top of the stack, so the topmost of several matches wins.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (match(*it)) return *it;
  return std::nullopt;
}

std::optional<SeenWindow> XUser::Refresh(const SeenWindow& window) {
  return FindWindow([&](const SeenWindow& w) { return w.id == window.id; });
}

std::string XUser::Describe() {
  std::ostringstream out;
  for (const auto& w : Windows())
    out << "  \"" << w.title << "\" class " << w.windowClass << " at " << w.rect.x << "," << w.rect.y << " "
        << w.rect.width << "x" << w.rect.height << "\n";
  return out.str();
}

void XUser::MoveTo(int x, int y) {
  XTestFakeMotionEvent(d_, -1, x, y, CurrentTime);
  Flush();
  Pause(kEventGapMs);
}

// Leaves the button down with no pause afterwards; the caller decides how long it is held and must
// call Release.
void XUser::Press(int x, int y) {
  MoveTo(x, y);
  XTestFakeButtonEvent(d_, 1, True, CurrentTime);
  Flush();
}

void XUser::Release(int x, int y) {
  XTestFakeMotionEvent(d_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d_, 1, False, CurrentTime);
  Flush();
  Pause(kEventGapMs);
}

void XUser::Click(int x, int y, int holdMs) {
  // A small move first: hover states update before the press, as under a real pointer.
  MoveTo(x - 1, y);
  Press(x, y);
  Pause(holdMs);
  Release(x, y);
}

void XUser::RightClick(int x, int y) {
  MoveTo(x - 1, y);
  MoveTo(x, y);
  XTestFakeButtonEvent(d_, 3, True, CurrentTime);
  Flush();
  Pause(120);
  XTestFakeButtonEvent(d_, 3, False, CurrentTime);
  Flush();
  Pause(kEventGapMs);
}

// The two presses come at least 90 ms apart: 30 ms held, then 60 ms released.
void XUser::DoubleClick(int x, int y) {
  MoveTo(x, y);
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(d_, 1, True, CurrentTime);
    Flush();
    Pause(30);
    XTestFakeButtonEvent(d_, 1, False, CurrentTime);
    Flush();
    Pause(60);
  }
}

void XUser::Drag(int fromX, int fromY, int toX, int toY) {
  Press(fromX, fromY);
  Pause(100);
  constexpr int kSteps = 10;
  // Multiplying before dividing makes the last step land exactly on the target. For a distance of
  // 25 the offsets run 2, 5, 7 and so on up to 25; dividing first would stop at 20.
  for (int i = 1; i <= kSteps; ++i) MoveTo(fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps);
  Pause(100);
  Release(toX, toY);
}

unsigned XUser::KeycodeOf(KeySym key) { return XKeysymToKeycode(d_, key); }

void XUser::KeyDown(KeySym key) {
  XTestFakeKeyEvent(d_, KeycodeOf(key), True, CurrentTime);
  Flush();
  Pause(kEventGapMs);
}

void XUser::KeyUp(KeySym key) {
  XTestFakeKeyEvent(d_, KeycodeOf(key), False, CurrentTime);
  Flush();
  Pause(kEventGapMs);
}

void XUser::Key(KeySym key) {
  KeyDown(key);
  KeyUp(key);
}

void XUser::Chord(const std::vector<KeySym>& modifiers, KeySym key) {
  for (KeySym m : modifiers) KeyDown(m);
  Key(key);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) KeyUp(*it);
}

void XUser::KeyCode(unsigned keycode) {
  XTestFakeKeyEvent(d_, keycode, True, CurrentTime);
  Flush();
  Pause(kEventGapMs);
  XTestFakeKeyEvent(d_, keycode, False, CurrentTime);
  Flush();
  Pause(kEventGapMs);
}

void XUser::Type(const std::string& text) {
  for (char c : text) {
    // Keysyms of printable ASCII characters equal their character codes.
    const KeySym sym = static_cast<unsigned char>(c);
    const ::KeyCode code = XKeysymToKeycode(d_, sym);
    // Shift is needed when the character sits on the key's second level only. On a US layout 'A'
    // shares its key with 'a' and goes out as a chord, while '1' is on the first level and is
    // typed plainly.
    const bool shifted = XkbKeycodeToKeysym(d_, code, 0, 0) != sym && XkbKeycodeToKeysym(d_, code, 0, 1) == sym;
    if (shifted)
      Chord({XK_Shift_L}, sym);
    else
      Key(sym);
  }
}

void XUser::SetNumLock(bool on) {
  // Looks up which modifier bit Num Lock is bound to. Only that bit is changed, so Caps Lock stays
  // as it is, and the state is set rather than toggled, so repeating a call is harmless.
  const unsigned mask = XkbKeysymToModifiers(d_, XK_Num_Lock);
  XkbLockModifiers(d_, XkbUseCoreKbd, mask, on ? mask : 0);
  Flush();
}

std::optional<std::string> XUser::ClipboardText(double seconds) {
  const Atom clipboard = XInternAtom(d_, "CLIPBOARD", False);
  if (XGetSelectionOwner(d_, clipboard) == None) return std::nullopt;
  const Atom utf8 = XInternAtom(d_, "UTF8_STRING", False);
  const Atom into = XInternAtom(d_, "ZU_JOURNEY_PASTE", False);
  // Never mapped; it only receives the owner's answer as a property and the notification event.
  const ::Window w = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(d_, clipboard, utf8, into, w, CurrentTime);
  XFlush(d_);
  std::optional<std::string> text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    XEvent e;
    // Does not block and takes only this window's notification, so the deadline holds even if the
    // owner stays silent.
    if (!XCheckTypedWindowEvent(d_, w, SelectionNotify, &e)) {
      Pause(10);
      continue;
    }
    // A property of None means the owner refused the conversion, which leaves the result empty of
    // a value. An owner that delivers empty text yields an empty string instead.
    if (e.xselection.property != None) text = Utf8Property(d_, w, into, AnyPropertyType);
    break;
  }
  XDestroyWindow(d_, w);
  XSync(d_, False);
  return text;
}

bool XUser::Drawn(const SeenWindow& window, double seconds) {
  constexpr int kPatch = 6;
  constexpr uint32_t kPatchColor = 0xFE01FD;  // no skin's colour
  // Windows under 12 pixels in either direction are not tested and count as drawn.
  if (window.rect.width < 2 * kPatch || window.rect.height < 2 * kPatch) return true;
  // Centres the patch in window coordinates: in a 200x100 window it starts at 97,47.
  const int x = window.rect.width / 2 - kPatch / 2, y = window.rect.height / 2 - kPatch / 2;
  const GC gc = XCreateGC(d_, window.id, 0, nullptr);
  // The top byte makes the patch opaque on windows with an alpha channel; Screenshot masks it off
  // again before the comparison.
  XSetForeground(d_, gc, 0xFF000000UL | kPatchColor);
  XFillRectangle(d_, window.id, gc, x, y, kPatch, kPatch);
  XFreeGC(d_, gc);
  // True asks the server for an Expose event covering the patch, which prompts the program to
  // repaint just that spot.
  XClearArea(d_, window.id, x, y, kPatch, kPatch, True);
  Flush();
  return testkit::WaitUntil(
      [&] {
        const auto now = Refresh(window);
        if (!now) return true;  // gone: nothing left to wait for
        // The position is read anew on each poll, since the window may be moved meanwhile. A
        // failed capture is an empty image, so the loops find nothing and polling goes on.
        const Image shot = Screenshot({now->rect.x + x, now->rect.y + y, kPatch, kPatch});
        for (int py = 0; py < shot.height(); ++py)
          for (int px = 0; px < shot.width(); ++px)
            if (shot.At(px, py) != kPatchColor) return true;
        return false;
      },
      seconds);
}

Image XUser::Screenshot() {
  const Screen* screen = DefaultScreenOfDisplay(d_);
  return Screenshot({0, 0, screen->width, screen->height});
}

Image XUser::Screenshot(const ScreenRect& area) {
  XSync(d_, False);
  // Reading from the root window captures what is visible there, overlapping windows included. An
  // area reaching beyond the screen makes the request fail, and the caller gets an empty image.
  XImage* shot = XGetImage(d_, DefaultRootWindow(d_), area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
  if (shot == nullptr) return {};
  Image image(area.width, area.height);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) image.At(x, y) = static_cast<uint32_t>(XGetPixel(shot, x, y)) & 0xFFFFFF;
  XDestroyImage(shot);
  return image;
}

}  // namespace zu::journey
