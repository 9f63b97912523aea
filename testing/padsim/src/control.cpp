/*
 * Takes text commands from a FIFO, runs them against the simulator and hands back one answer line
 * for a command. ControlChannel::Open makes the FIFO and an eventfd, and the constructor starts
 * the thread that runs Run. Run gathers bytes into lines and passes them to RunControlCommand,
 * which checks the id, picks the verb and formats the reply. The answer callback is called on that
 * thread, so whatever it shares with others needs its own lock. The destructor wakes and joins the
 * thread before the descriptors are closed.
 */
#include "control.h"

#include <fcntl.h>
#include <libyuv.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>
#include <vector>

#include "padsim/simulator.h"

namespace zu::padsim {
namespace {

// Longer lines are no command of ours: they are dropped whole.
constexpr std::size_t kMaxLine = 1024;

// The whole text must be the number: "199x" stops at x and fails, as do an empty text and a value
// too big for int. After a failure value may already be changed.
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The id goes into the replies and into the camera file's name, so letting digits alone through
// keeps dots and slashes out of that path.
bool AllDigits(const std::string& text) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// "%XX" escapes to their bytes; false for a broken escape or an empty result.
bool PercentDecode(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    int value = 0;
    // Two characters must follow the percent sign: in "a%2" it is at 1, and 1 + 2 reaches the size
    // 3, so the text is refused.
    if (i + 2 >= text.size()) return false;
    const auto [ptr, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
    if (ec != std::errc() || ptr != text.data() + i + 3) return false;
    out += static_cast<char>(value);
    // Skips the two digits; the loop's own step passes the percent sign. "My%20Game.apk" becomes
    // "My Game.apk".
    i += 2;
  }
  return !out.empty();
}

bool WritePpm(const std::string& path, const CameraPicture& picture) {
  const int w = picture.width, h = picture.height, cw = (w + 1) / 2, ch = (h + 1) / 2;
  if (w <= 0 || h <= 0 || picture.i420.size() < static_cast<std::size_t>(w * h + 2 * cw * ch)) return false;
  const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<uint8_t> bytes(header.begin(), header.end());
  const std::size_t start = bytes.size();
  bytes.resize(start + static_cast<std::size_t>(w) * h * 3);
  const uint8_t* y = picture.i420.data();
  const uint8_t* u = y + w * h;
  const uint8_t* v = u + cw * ch;
  // RAW is red, green, blue in memory: the order PPM keeps.
  if (libyuv::I420ToRAW(y, w, u, cw, v, cw, bytes.data() + start, w * 3, w, h) != 0) return false;
  // Written beside the target and renamed over it, so a reader of path finds a complete picture or
  // the earlier state. A short write counts as failure and skips the rename.
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return written && ::rename(temporary.c_str(), path.c_str()) == 0;
}

// The text after the first n words of line (a path may hold spaces).
std::string Rest(const std::string& line, int n) {
  // Rest("5 live ZU01 file 1 /a b.mp4", 5) steps over five words and returns "/a b.mp4". Blanks
  // inside the remainder stay, those around it go, as does a trailing carriage return.
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return std::string();
    at = line.find_first_of(" \t", at);
    if (at == std::string::npos) return std::string();
  }
  at = line.find_first_not_of(" \t", at);
  if (at == std::string::npos) return std::string();
  const std::size_t end = line.find_last_not_of(" \t\r");
  return line.substr(at, end + 1 - at);
}

std::string LiveAnswer(const LiveSourceInfo& info) {
  // Indexed by the enum's value, so the names must stay in the order of LiveSource::Kind.
  static const char* const kKinds[] = {"none", "file", "stream"};
  std::ostringstream out;
  out << "live kind=" << kKinds[static_cast<int>(info.source.kind)] << " loop=" << (info.source.loop ? 1 : 0)
      << " connected=" << (info.connected ? 1 : 0) << " picture=" << (info.picture ? 1 : 0)
      << " width=" << info.pictureWidth << " height=" << info.pictureHeight;
  return out.str();
}

}  // namespace

std::string RunControlCommand(Simulator& sim, const std::string& line, const std::string& folder) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  // Without a usable id the answer carries 0, as there is nothing to match it by.
  if (words.empty() || !AllDigits(words[0])) return "control 0 error no id";
  const std::string head = "control " + words[0] + " ";
  // From here on words[1] and words[2] exist. A line such as "4 media" ends here too.
  if (words.size() < 3) return head + "error no command";
  const std::string& verb = words[1];
  const std::string& pad = words[2];
  if (verb == "sensor") {
    int type = 0, state = 0, width = 0, height = 0;
    // Width and height come as a pair: 5 words leave both 0, 7 words set both, and 6 are refused.
    const bool sized = words.size() == 7;
    if ((words.size() != 5 && !sized) || !ParseInt(words[3], type) || !ParseInt(words[4], state) ||
        (sized && (!ParseInt(words[5], width) || !ParseInt(words[6], height))))
      return head + "error usage: sensor <pad> <type> <state> [<width> <height>]";
    return head + "sensor sent=" + (sim.SendSensorRequest(pad, type, state, width, height) ? "1" : "0");
  }
  // More than three words set the source; a bare "live <pad>" falls through to the reading branch
  // further down.
  if (verb == "live" && words.size() > 3) {
    LiveSource source;
    const std::string& kind = words[3];
    if (kind == "none" && words.size() == 4) {
      source.kind = LiveSource::Kind::None;
    } else if (kind == "file" && words.size() >= 6 && (words[4] == "0" || words[4] == "1")) {
      source.kind = LiveSource::Kind::File;
      source.loop = words[4] == "1";
      // Taken from the raw line, not from words[5], because the split would cut a path at its
      // first space.
      source.path = Rest(line, 5);
    } else if (kind == "stream" && words.size() == 5) {
      source.kind = LiveSource::Kind::Stream;
      source.path = words[4];
    } else {
      return head + "error usage: live <pad> [none | file <loop 0|1> <path> | stream <address>]";
    }
    if (!sim.SetLiveSource(pad, source)) return head + "error no pad " + pad;
    return head + LiveAnswer(sim.LiveSourceOf(pad));
  }
  if (verb == "file") {
    std::string name, source;
    // Percent-encoding keeps a name with spaces in one word, which is why the word count can be
    // exact here.
    if (words.size() != 6 || (words[3] != "0" && words[3] != "1") || !PercentDecode(words[4], name) ||
        !PercentDecode(words[5], source))
      return head + "error usage: file <pad> <install 0|1> <name> <source path> (both percent-encoded)";
    return head + "file kept=" + (sim.ReceiveFile(pad, name, source, words[3] == "1") ? "1" : "0");
  }
  // The remaining verbs take a pad and nothing else. This comes before the verb is known, so an
  // unknown verb with extra words gets the usage error.
  if (words.size() != 3) return head + "error usage: " + verb + " <pad>";
  if (verb == "live") return head + LiveAnswer(sim.LiveSourceOf(pad));
  if (verb == "media") {
    const MediaInInfo m = sim.MediaIn(pad);
    std::ostringstream out;
    out << head << "media video=" << m.videoPackets << " pictures=" << m.pictures << " bad-video=" << m.badVideoPackets
        << " aac=" << m.aacFrames << " bad-audio=" << m.badAudioFrames << " rate=" << m.sampleRate
        << " channels=" << m.channels;
    return out.str();
  }
  if (verb == "files") {
    // What the pad's screen lists: its kept files by name, separated by "/" (no name holds one).
    std::string names;
    for (const PadFile& f : sim.Files(pad)) names += (names.empty() ? "" : "/") + f.name;
    // "-" marks an empty list, so the reply still has a value after "files".
    return head + "files " + (names.empty() ? "-" : names);
  }
  if (verb == "camera") {
    const auto picture = sim.LastCameraPicture(pad);
    if (!picture) return head + "camera none";
    // The file is named by the id alone, so no command chooses where the simulator writes.
    const std::string path = folder + "/camera-" + words[0] + ".ppm";
    if (!WritePpm(path, *picture)) return head + "error cannot write " + path;
    return head + "camera number=" + std::to_string(picture->number) + " width=" + std::to_string(picture->width) +
           " height=" + std::to_string(picture->height) + " file=" + path;
  }
  if (verb == "apps") {
    std::string text = head + "apps";
    for (const AppTile& app : sim.Apps(pad)) text += " " + app.package + "=" + (app.running ? "running" : "stopped");
    return text;
  }
  return head + "error unknown command " + verb;
}

std::unique_ptr<ControlChannel> ControlChannel::Open(Simulator& sim, const std::string& folder, Answer answer,
                                                     std::string* whyNot) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<ControlChannel> {
    if (whyNot) *whyNot = why + ": " + std::strerror(errno);
    return nullptr;
  };
  // An existing folder is fine. mkdir makes one level, so the parent must already be there.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail("cannot make " + folder);
  const std::string path = FifoPath(folder);
  ::unlink(path.c_str());
  // mkfifo fails on a name that exists, hence the unlink just before, which clears what an earlier
  // run left.
  if (::mkfifo(path.c_str(), 0600) != 0) return fail("cannot make " + path);
  // Held open for writing too, so the FIFO never reads as ended between two writers.
  const int fifo = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fifo < 0) return fail("cannot open " + path);
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    ::close(fifo);
    return fail("cannot make an event");
  }
  // Plain new, because make_unique cannot reach the private constructor.
  return std::unique_ptr<ControlChannel>(new ControlChannel(sim, folder, std::move(answer), fifo, wake));
}

ControlChannel::ControlChannel(Simulator& sim, std::string folder, Answer answer, int fifo, int wake)
    : sim_(sim), folder_(std::move(folder)), answer_(std::move(answer)), fifo_(fifo), wake_(wake) {
  // Started in the body, when the members Run uses are initialised.
  thread_ = std::thread([this] { Run(); });
}

ControlChannel::~ControlChannel() {
  // Run polls both descriptors until it returns, so they are closed after the join. Commands still
  // unread in the FIFO go unanswered.
  const uint64_t one = 1;
  (void)!::write(wake_, &one, sizeof one);
  thread_.join();
  ::close(fifo_);
  ::close(wake_);
  ::unlink(FifoPath(folder_).c_str());
}

void ControlChannel::Run() {
  // Carries an unfinished line from one read to the next: a read may end in mid-line or hold
  // several lines.
  std::string pending;
  bool dropping = false;  // inside a line that grew too long
  for (;;) {
    pollfd fds[2] = {{fifo_, POLLIN, 0}, {wake_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the FIFO, so a steady writer cannot delay the end.
    if (fds[1].revents) return;
    char buffer[512];
    const ssize_t n = ::read(fifo_, buffer, sizeof buffer);
    // The FIFO does not block; with nothing to read, go back to poll.
    if (n <= 0) continue;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] != '\n') {
        // A line of exactly 1024 characters still runs; the next character marks it as dropped,
        // yet reading goes on to its newline so that its tail is not taken for a command.
        if (pending.size() < kMaxLine)
          pending += buffer[i];
        else
          dropping = true;
        continue;
      }
      // The id of an overlong line is not looked at, so the answer has 0. Empty lines get no
      // answer.
      if (dropping)
        answer_("control 0 error line too long");
      else if (!pending.empty())
        answer_(RunControlCommand(sim_, pending, folder_));
      pending.clear();
      dropping = false;
    }
  }
}

}  // namespace zu::padsim
