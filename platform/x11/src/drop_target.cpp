/*
 * Lets windows of the layer take files dragged from other X programs, following the target side of
 * the XDND protocol. OnEvent sorts the incoming events: Enter notes the source and whether it
 * offers a URI list, Position asks the sink and answers, and Drop requests the list as a
 * selection. The list arrives later as a SelectionNotify, where Received reads it, turns it into
 * local paths and hands them to the sink. While that request is open, pending_ keeps other drag
 * messages from changing the state; Received or GiveUp ends it by telling the source the result
 * and calling Reset.
 */
#include "x11/drop_target.h"

#include <X11/Xatom.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>

namespace zu::x11 {
namespace {

constexpr const char* kUriList = "text/uri-list";
// The property on the target window into which the source is asked to write the list.
constexpr const char* kDropProperty = "_ZU_XDND_DROP";
// A list longer than this is not read (a source hands such lists over in parts, which is not supported).
constexpr long kMaxListLongs = 4 * 1024 * 1024 / 4;

// Gives 0 to 15, or -1 for a character that is not a hex digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns "%20" into 2 * 16 + 0 = 32, a space. A false result means the whole text is to be dropped;
// out may then hold a part of it.
bool PercentDecode(const std::string& in, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out->push_back(in[i]);
      continue;
    }
    // Both digits must be present: in "bad%2" the sign is at 3 and 3 + 2 reaches the size of 5, so
    // it is refused.
    if (i + 2 >= in.size()) return false;
    const int hi = HexValue(in[i + 1]);
    const int lo = HexValue(in[i + 2]);
    if (hi < 0 || lo < 0) return false;
    const char c = static_cast<char>(hi * 16 + lo);
    // A zero byte would end the path early wherever it is used as a C string.
    if (c == '\0') return false;
    out->push_back(c);
    i += 2;
  }
  return true;
}

bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length: 0xE4 starts three bytes, while 0xFF or a stray continuation
    // byte gives 0 and is refused. The loop then wants the top bits 10 on the bytes that follow.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

std::vector<std::string> FilePathsOfUriList(const std::string& list, const std::string& hostName) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    static constexpr const char kScheme[] = "file://";
    if (line.size() < sizeof kScheme - 1 || !EqualsNoCase(line.substr(0, sizeof kScheme - 1), kScheme)) continue;
    const std::string rest = line.substr(sizeof kScheme - 1);
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) continue;
    const std::string host = rest.substr(0, slash);
    // No host, "localhost" and this machine's name count as local. With an empty hostName just the
    // first two do.
    if (!host.empty() && !EqualsNoCase(host, "localhost") && (hostName.empty() || !EqualsNoCase(host, hostName))) {
      continue;
    }
    std::string path;
    // The check follows the decoding, because escapes such as %E4%B8%AD form a character only once
    // they are bytes.
    if (!PercentDecode(rest.substr(slash), &path) || !ValidUtf8(path)) continue;
    paths.push_back(std::move(path));
  }
  return paths;
}

void DropTarget::SetAware(::Window window, bool aware) {
  Display* d = connection_.display();
  const Atom awareAtom = connection_.atom("XdndAware");
  if (!aware) {
    XDeleteProperty(d, window, awareAtom);
    return;
  }
  // Xlib takes format 32 data as an array of long, even where long has 64 bits, so the variable
  // must be a long.
  long version = kVersion;
  XChangeProperty(d, window, awareAtom, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&version), 1);
}

// Returns true when the event belonged to the drag protocol, even if the state made it be ignored,
// and false when the caller should look at it further.
bool DropTarget::OnEvent(::Window window, const XEvent& event) {
  if (event.type == SelectionNotify) {
    if (event.xselection.selection != connection_.atom("XdndSelection")) return false;
    Received(window, event.xselection);
    return true;
  }
  if (event.type != ClientMessage || event.xclient.format != 32) return false;
  const XClientMessageEvent& c = event.xclient;
  if (c.message_type == connection_.atom("XdndEnter")) {
    Enter(c);
  } else if (c.message_type == connection_.atom("XdndPosition")) {
    Position(window, c);
  } else if (c.message_type == connection_.atom("XdndLeave")) {
    // A leave from another source is stale. During an open request the source must be kept, as the
    // final answer is sent to it.
    if (static_cast<::Window>(c.data.l[0]) == source_ && !pending_) Reset();
  } else if (c.message_type == connection_.atom("XdndDrop")) {
    Drop(window, c);
  } else {
    return false;
  }
  return true;
}

void DropTarget::Enter(const XClientMessageEvent& e) {
  if (pending_) return;  // still reading the last drop
  Reset();
  source_ = static_cast<::Window>(e.data.l[0]);
  // The top byte of the second word is the source's version; the lower of the two sides' versions
  // is used.
  version_ = std::min<long>(kVersion, (e.data.l[1] >> 24) & 0xFF);
  const Atom uris = connection_.atom(kUriList);
  // Bit 0 clear means that the types, at most three, are in the message itself.
  if ((e.data.l[1] & 1) == 0) {
    for (int i = 2; i < 5; ++i) offersUris_ |= static_cast<Atom>(e.data.l[i]) == uris;
    return;
  }
  // More than three types: the source lists them on its window.
  Display* d = connection_.display();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The source is another program's window and may vanish at any time, so the X error is trapped
  // and the list then counts as not offered.
  const int status = connection_.Trapped([&] {
    XGetWindowProperty(d, source_, connection_.atom("XdndTypeList"), 0, 1024, False, XA_ATOM, &type, &format, &count,
                       &after, &data);
  });
  if (status == 0 && data != nullptr && format == 32) {
    const auto* list = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) offersUris_ |= list[i] == uris;
  }
  if (data != nullptr) XFree(data);
}

void DropTarget::Position(::Window window, const XClientMessageEvent& e) {
  if (static_cast<::Window>(e.data.l[0]) != source_ || source_ == 0 || pending_) return;
  // The point is packed as x * 65536 + y in root coordinates, so 150,150 arrives as 9830550. It is
  // kept because the drop message carries no position.
  rootX_ = static_cast<int>((e.data.l[2] >> 16) & 0xFFFF);
  rootY_ = static_cast<int>(e.data.l[2] & 0xFFFF);
  // The sink is not asked when no URI list is on offer. The answer is stored, since Drop relies on
  // the last one.
  accepting_ = offersUris_ && sink_.AcceptsDrop(key_, rootX_, rootY_);
  SendStatus(window, accepting_);
}

void DropTarget::Drop(::Window window, const XClientMessageEvent& e) {
  if (static_cast<::Window>(e.data.l[0]) != source_ || source_ == 0 || pending_) return;
  if (!accepting_) {
    // The source waits for an answer even after a refusal, so it is told before the state is
    // cleared.
    SendFinished(window, false);
    Reset();
    return;
  }
  const Time time = version_ >= 1 ? static_cast<Time>(e.data.l[2]) : CurrentTime;
  Display* d = connection_.display();
  // Removes anything left from an earlier transfer, so that what is read later belongs to this
  // request.
  XDeleteProperty(d, window, connection_.atom(kDropProperty));
  XConvertSelection(d, connection_.atom("XdndSelection"), connection_.atom(kUriList), connection_.atom(kDropProperty),
                    window, time);
  pending_ = true;
  // Numbers the drops, so that a late GiveUp for drop 1 does not end drop 2.
  ++dropSerial_;
}

void DropTarget::Received(::Window window, const XSelectionEvent& e) {
  if (!pending_) return;
  std::string list;
  bool read = false;
  // None means that the source could not convert the selection; the drop then fails without a
  // read.
  if (e.property != None) {
    Display* d = connection_.display();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Passing True deletes the property once it has been read to its end. The list is taken only
    // if it is byte data, complete (nothing left after it) and not the INCR marker of a transfer
    // in parts.
    if (XGetWindowProperty(d, window, e.property, 0, kMaxListLongs, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 8 && after == 0 && type != connection_.atom("INCR")) {
      list.assign(reinterpret_cast<const char*>(data), count);
      read = true;
    }
    if (data != nullptr) XFree(data);
  }
  bool taken = false;
  if (read) {
    char host[256] = {};
    // The size passed leaves the last byte zero, so the name is terminated even if it was cut. On
    // failure the name is empty and matches no host.
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    const std::vector<std::string> paths = FilePathsOfUriList(list, host);
    taken = !paths.empty() && sink_.Dropped(key_, paths, rootX_, rootY_);
  }
  // Must come before Reset, which clears the source the message goes to.
  SendFinished(window, taken);
  Reset();
}

// Ends a drop whose list has not come. The number must match the open drop; otherwise it has
// already finished and nothing is sent.
void DropTarget::GiveUp(::Window window, unsigned drop) {
  if (!pending_ || drop != dropSerial_) return;
  SendFinished(window, false);
  Reset();
}

void DropTarget::SendStatus(::Window window, bool accept) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = source_;
  ev.xclient.message_type = connection_.atom("XdndStatus");
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(window);
  // Bit 1: positions are wanted everywhere (the empty rectangle), as each point may differ.
  ev.xclient.data.l[1] = (accept ? 1 : 0) | 2;
  ev.xclient.data.l[4] = accept ? static_cast<long>(connection_.atom("XdndActionCopy")) : 0;
  // Trapped because the source may have closed its window since its last message.
  connection_.Trapped([&] { XSendEvent(connection_.display(), source_, False, NoEventMask, &ev); });
}

// Tells the source that the drop is over and whether the files were taken; the copy action is
// named on success alone.
void DropTarget::SendFinished(::Window window, bool accepted) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = source_;
  ev.xclient.message_type = connection_.atom("XdndFinished");
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(window);
  ev.xclient.data.l[1] = accepted ? 1 : 0;
  ev.xclient.data.l[2] = accepted ? static_cast<long>(connection_.atom("XdndActionCopy")) : 0;
  connection_.Trapped([&] { XSendEvent(connection_.display(), source_, False, NoEventMask, &ev); });
}

// Leaves dropSerial_ alone: if it started again, an old GiveUp could match a new drop.
void DropTarget::Reset() {
  source_ = 0;
  version_ = 0;
  offersUris_ = false;
  accepting_ = false;
  pending_ = false;
}

}  // namespace zu::x11
