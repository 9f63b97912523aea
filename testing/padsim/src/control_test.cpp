// The commands a running simulator takes: a pad's sensor requests, what it received of the client's
// camera and microphone, and its newest camera picture as a file.
#include "control.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Module/LiveStream/camera_encoder.h"
#include "capture/devices.h"
#include "capture/synthetic.h"
#include "padsim/simulator.h"
#include "test_client.h"
#include "wait_until.h"
#include "wire.h"

namespace zu::padsim {
namespace {

using std::chrono::milliseconds;
namespace syn = zu::capture::synthetic;

// Upper bound for waits on the client and the simulator; a passing test returns as soon as the
// event arrives.
constexpr auto kWait = milliseconds(5000);

// Gives a test its own temporary folder and a running simulator with pad ZU01, whose client is
// already logged in. The order in SetUp matters: the pad supplies the ports for the connection,
// and a sensor request counts as sent once there is a session.
class ControlTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zu-padsim-control-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern is a writable array and folder is taken
    // from it afterwards.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    ASSERT_TRUE(sim.Start());
    auto ports = sim.AddPad({"ZU01", {"s1"}, {}});
    ASSERT_TRUE(ports);
    client = test::TestClient::Connect(sim.Host(), *ports, ConnectKind::OldTcp, "ZU01");
    ASSERT_TRUE(client);
    ASSERT_EQ(client->Login("s1", "ZU01", test::Level(2, 720, 1280, 20, 2048)), 0);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing out of TearDown.
    std::filesystem::remove_all(folder, ec);
  }
  // Calls the command directly; the FIFO has its own test below.
  std::string Run(const std::string& line) { return RunControlCommand(sim, line, folder); }

  std::string folder;
  Simulator sim;
  // Declared after sim and so destroyed before it, which lets the client disconnect from a
  // simulator that still exists.
  std::unique_ptr<test::TestClient> client;
};

TEST_F(ControlTest, SensorRequestsReachTheClientAndBadLinesAreRefused) {
  EXPECT_EQ(Run("1 sensor ZU01 199 1 720 1280"), "control 1 sensor sent=1");
  EXPECT_EQ(Run("2 sensor ZU01 211 1"), "control 2 sensor sent=1");
  EXPECT_EQ(Run("3 sensor ZU02 211 1"), "control 3 sensor sent=0");  // no such pad
  // Two messages are expected, in the order sent, as the third command named a pad that does not
  // exist. The microphone line gave no size, so its width and height arrive as 0.
  for (const int type : {199, 211}) {
    auto m = client->NextOf(wire::kSensorRequest, zu::testkit::Deadline(kWait));
    ASSERT_TRUE(m);
    auto r = m->Read();
    EXPECT_EQ(r.I32(), type);
    EXPECT_EQ(r.I32(), 1);
    EXPECT_EQ(r.I32(), type == 199 ? 720 : 0);
    EXPECT_EQ(r.I32(), type == 199 ? 1280 : 0);
  }
  // Compared by their start, which leaves the wording of the usage text free. "../x" is refused as
  // an id and so cannot become part of a file name.
  const struct {
    const char* line;
    const char* answerStart;
  } bad[] = {
      {"sensor ZU01 199 1", "control 0 error no id"},
      {"../x camera ZU01", "control 0 error no id"},
      {"4", "control 4 error no command"},
      {"5 sensor ZU01 199", "control 5 error usage"},
      {"6 sensor ZU01 199x 1", "control 6 error usage"},
      {"7 sensor ZU01 199 1 720", "control 7 error usage"},
      {"8 media ZU01 extra", "control 8 error usage"},
      {"9 reboot ZU01", "control 9 error unknown command reboot"},
  };
  for (const auto& c : bad) EXPECT_EQ(Run(c.line).rfind(c.answerStart, 0), 0u) << c.line << " -> " << Run(c.line);
  // Nothing has sent media yet, so the counters are 0 and there is no picture.
  EXPECT_EQ(Run("10 media ZU01"),
            "control 10 media video=0 pictures=0 bad-video=0 aac=0 bad-audio=0 rate=0 channels=0");
  EXPECT_EQ(Run("11 camera ZU01"), "control 11 camera none");
}

TEST_F(ControlTest, AFileHandedToThePadIsKeptAndAnAppPackageInstalled) {
  // The space in the name is on purpose: it has to travel as %20 to stay inside one word.
  const std::string source = folder + "/upload 1";
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // the command reads it.
  std::ofstream(source) << "package bytes";
  EXPECT_EQ(Run("5 file ZU01 1 My%20Game.apk " + folder + "/upload%201"), "control 5 file kept=1");
  EXPECT_EQ(Run("6 file ZU01 0 notes.txt " + folder + "/upload%201"), "control 6 file kept=1");
  const auto files = sim.Files("ZU01");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "My Game.apk");
  std::ifstream kept(files[0].path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "package bytes");
  // The package name loses its .apk, and notes.txt, sent with install 0, is not listed.
  EXPECT_EQ(sim.InstalledApps("ZU01"), std::vector<std::string>{"My Game"});
  // Names that would leave the pad's folder, other pads, missing sources and broken lines are refused.
  EXPECT_EQ(Run("7 file ZU01 0 ..%2Fx /etc/hostname"), "control 7 file kept=0");
  EXPECT_EQ(Run("8 file ZU09 0 a.txt /etc/hostname"), "control 8 file kept=0");
  EXPECT_EQ(Run("9 file ZU01 0 a.txt /no/such/file"), "control 9 file kept=0");
  // These three fail while the line is parsed: a flag other than 0 or 1, an escape with one digit,
  // and a missing word.
  EXPECT_EQ(Run("10 file ZU01 2 a.txt /etc/hostname").find("control 10 error usage: file"), 0u);
  EXPECT_EQ(Run("11 file ZU01 0 a%2 /etc/hostname").find("control 11 error"), 0u);
  EXPECT_EQ(Run("12 file ZU01 0 a.txt").find("control 12 error"), 0u);
  // Still two: the refused commands left nothing behind.
  EXPECT_EQ(sim.Files("ZU01").size(), 2u);
  EXPECT_EQ(Run("13 files ZU01"), "control 13 files My Game.apk/notes.txt");
  EXPECT_EQ(Run("14 files ZU09"), "control 14 files -");
}

TEST_F(ControlTest, TheNewestCameraPictureIsWrittenAsAFileNamedByTheCommand) {
  zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic);
  syn::SetCameraRate(0);
  auto camera = zu::capture::OpenCamera(syn::kCameraPath);
  ASSERT_TRUE(camera && camera->SetSize({1280, 720}));
  live::CameraEncoder encoder;
  // Three frames, which is why the wait below asks for 3 pictures and the reply says number=3.
  for (int i = 0; i < 3; ++i) {
    zu::capture::CameraFrame f;
    ASSERT_EQ(camera->Read(f, 1000), zu::capture::ReadResult::kOk);
    // The encoder hands out packets through the callback, which wraps them as the client would:
    // the type as a 32-bit integer, then the bytes.
    ASSERT_TRUE(encoder.Encode(f.bgr.data(), f.width, f.height, {199, 720, 1280},
                               [&](int type, const uint8_t* data, int length) {
                                 wire::Writer w;
                                 w.I32(type).Bytes(data, static_cast<size_t>(length));
                                 client->Send(wire::kVideoIn, w);
                               }));
  }
  // Put back before the assertions below, which leave the test when they fail.
  syn::SetCameraRate(25);
  zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
  // The packets cross a socket and are decoded on the other side, so asking for the picture at
  // once could find an older one or none.
  ASSERT_TRUE(sim.WaitForMediaIn(
      "ZU01", [](const MediaInInfo& m) { return m.pictures >= 3; }, kWait));

  const std::string file = folder + "/camera-12.ppm";
  EXPECT_EQ(Run("12 camera ZU01"), "control 12 camera number=3 width=720 height=1280 file=" + file);
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  // Takes the single newline after 255. Left in place, it would shift the pixel data by one byte.
  in.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(width, 720);
  ASSERT_EQ(height, 1280);
  ASSERT_EQ(depth, 255);
  // 720 x 1280 pixels of 3 bytes make 2764800; the assertions above make sure the file has that
  // size in its header.
  std::vector<unsigned char> rgb(720 * 1280 * 3);
  ASSERT_TRUE(in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())));
  // Turned clockwise for type 199: the camera's bottom-left (blue) mark is now top left, its top-left
  // (red) one top right; the file keeps red, green, blue.
  auto near = [&](int x, int y, syn::Rgb want) {
    // Rows follow one another without padding: pixel (713, 6) starts at (6 * 720 + 713) * 3 =
    // 15099.
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * 720 + x) * 3];
    // The tolerance is wide because encoding is lossy and colour is stored at half resolution.
    return std::abs(p[0] - want.r) < 60 && std::abs(p[1] - want.g) < 60 && std::abs(p[2] - want.b) < 60;
  };
  EXPECT_TRUE(near(6, 6, syn::kMarkBottomLeft));
  // 713 is 719 - 6, the mirror of the left-hand probe.
  EXPECT_TRUE(near(713, 6, syn::kMarkTopLeft));
}

TEST_F(ControlTest, CommandsOnTheFifoAreAnsweredLineByLine) {
  // Answers are added on the channel's thread while the test polls them, so both sides take this
  // lock.
  std::mutex lock;
  std::vector<std::string> answers;
  std::string whyNot;
  auto channel = ControlChannel::Open(
      sim, folder,
      [&](const std::string& line) {
        std::lock_guard guard(lock);
        answers.push_back(line);
      },
      &whyNot);
  ASSERT_TRUE(channel) << whyNot;
  // Opening a FIFO for writing without blocking fails at once when nobody reads it; here the
  // channel already holds it open.
  const int fd = ::open(ControlChannel::FifoPath(folder).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // Two commands in one write, one split over two, and a line too long to be a command.
  const std::string text = "1 media ZU01\n2 sensor ZU01 211 1\n3 med";
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Completes "3 media ZU01" from the first write. The 2000 x's go past the limit of 1024, and the
  // command after them must still be answered.
  const std::string rest = "ia ZU01\n" + std::string(2000, 'x') + "\n4 camera ZU01\n";
  ASSERT_EQ(::write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  ::close(fd);
  const std::vector<std::string> want = {
      "control 1 media video=0 pictures=0 bad-video=0 aac=0 bad-audio=0 rate=0 channels=0",
      "control 2 sensor sent=1",
      "control 3 media video=0 pictures=0 bad-video=0 aac=0 bad-audio=0 rate=0 channels=0",
      "control 0 error line too long",
      "control 4 camera none",
  };
  EXPECT_TRUE(zu::testkit::WaitUntil([&] {
    std::lock_guard guard(lock);
    return answers.size() >= want.size();
  }));
  // Ends and joins the reader thread, so answers can be read without the lock and no late line can
  // slip in. It also removes the FIFO, which is checked last.
  channel.reset();
  EXPECT_EQ(answers, want);
  EXPECT_FALSE(std::filesystem::exists(ControlChannel::FifoPath(folder)));
}

}  // namespace
}  // namespace zu::padsim

namespace zu::padsim {
namespace {

// Writes beside the target and renames, so the simulator cannot read a half-written list. The
// unnamed stream is closed before the rename.
bool WriteApps(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  std::ofstream(temporary) << text;
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Decodes the session's frames until the pixel shows the colour; false at the deadline.
bool FrameShows(test::TestClient& client, test::TestDecoder& decoder, int x, int y, uint32_t colour) {
  // The deadline is looked at between frames, and the wait for a frame has its own limit.
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (std::chrono::steady_clock::now() < deadline) {
    auto frame = client.NextOf(wire::kVideoFrame, kWait);
    if (!frame) return false;
    const auto video = test::ParseVideoFrame(*frame);
    // Frames that do not match are decoded as well, since a later one may build on them.
    if (!decoder.Decode(video.data, video.size)) return false;
    if (test::Near(decoder.Pixel(x, y), colour, 40)) return true;
  }
  return false;
}

TEST(PadAppsTest, InstalledAppsAreTheFirstTilesWithTheirStateAsTheServiceWritesThem) {
  char pattern[] = "/tmp/zu-padsim-apps-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  // A line holds state, package and label, parted by tabs. The last one has no tabs and must be
  // left out of the list.
  ASSERT_TRUE(WriteApps(folder + "/ZU01.apps", "running\tcom.a\tAlpha\nstopped\tcom.b\tBeta\nbad line\n"));
  SimulatorOptions options;
  options.appsFolder = folder;
  Simulator sim(options);
  ASSERT_TRUE(sim.Start());
  auto ports = sim.AddPad({"ZU01", {"s1"}, {}});
  ASSERT_TRUE(ports);
  EXPECT_EQ(RunControlCommand(sim, "1 apps ZU01", folder), "control 1 apps com.a=running com.b=stopped");
  // An unknown pad is no error here: the list is just empty.
  EXPECT_EQ(RunControlCommand(sim, "2 apps ZU02", folder), "control 2 apps");
  EXPECT_TRUE(ReadPadApps(folder, "../ZU01").empty());

  auto client = test::TestClient::Connect(sim.Host(), *ports, ConnectKind::OldTcp, "ZU01");
  ASSERT_TRUE(client);
  ASSERT_EQ(client->Login("s1", "ZU01", test::Level(2, 288, 512, 20, 2048)), 0);
  test::TestDecoder decoder(2);
  // At 288 x 512 the tiles are 57 pixels square, 12 apart, below a bar of 25 pixels.
  EXPECT_TRUE(FrameShows(*client, decoder, 16, 42, kRunningAppColour));
  // Tiles repeat every 57 + 12 = 69 pixels, so 16, 85 and 154 probe the same spot in the first
  // three. The decoder still holds the picture that ended the wait above.
  EXPECT_TRUE(test::Near(decoder.Pixel(85, 42), kStoppedAppColour, 40)) << std::hex << decoder.Pixel(85, 42);
  EXPECT_FALSE(test::Near(decoder.Pixel(154, 42), kStoppedAppColour, 40)) << "the third tile is no app";

  // Replaced while the simulator runs: the open session has to show the change without a new
  // login.
  ASSERT_TRUE(WriteApps(folder + "/ZU01.apps", "stopped\tcom.a\tAlpha\n"));
  EXPECT_TRUE(FrameShows(*client, decoder, 16, 42, kStoppedAppColour));
  EXPECT_FALSE(test::Near(decoder.Pixel(85, 42), kStoppedAppColour, 40)) << "Beta is gone";
  // The folder goes last, once the client is gone and the simulator has stopped.
  client.reset();
  sim.Stop();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zu::padsim
