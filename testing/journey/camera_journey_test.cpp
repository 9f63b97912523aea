// An app on the pad opens the camera and the microphone: the user has allowed both in the settings, picks
// the PC's camera in the picker the play window shows, and the pad receives its picture, turned as the
// pad asked, and the microphone's sound, until the app closes them.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "journey_steps.h"

namespace zu::journey {
namespace {

constexpr int kPadWidth = 720, kPadHeight = 1280;  // the simulated pad's screen, and what the pad asks for
// The synthetic camera's corner marks as it delivers them: red top left, green top right, blue bottom left,
// white bottom right.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
constexpr int kCodecTolerance = 60;

// "key=value key=value" of a simulator answer.
std::map<std::string, std::string> Fields(const std::string& answer) {
  std::map<std::string, std::string> fields;
  std::istringstream in(answer);
  for (std::string word; in >> word;)
    if (const auto eq = word.find('='); eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
  return fields;
}

long long Number(const std::map<std::string, std::string>& fields, const std::string& key) {
  const auto it = fields.find(key);
  return it == fields.end() ? -1 : std::atoll(it->second.c_str());
}

struct Picture {
  int width = 0, height = 0;
  long long number = 0;
  std::vector<unsigned char> rgb;
  uint32_t At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
};

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {16, 8, 0})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) >= kCodecTolerance) return false;
  return true;
}

class CameraJourney : public Journey {
 protected:
  // The settings window's common page: camera and microphone use allowed, saved, window closed.
  bool AllowCameraAndMicrophone(const SeenWindow& main) {
    SkinLayout window("MainUI/xml/MainUI.xml", main.rect);
    if (!stack().ClickControl(window, "btn_setting")) return false;
    const auto settings = stack().WaitForWindow(DemoStack::Window(kAnyClass, "SettingsUI"), 10, "the settings window");
    if (!settings) return false;
    SkinLayout dialog("Settings/SettingsUI.xml", settings->rect);
    if (!dialog.Include("switch", "Settings/OptionCommonUI.xml")) return false;
    dialog.SetVisible("scroll_mode_layout", true);  // the page always shows the list mode's row
    for (const char* name : {"check_camera", "check_microphone", "btn_common_save"})
      if (!stack().ClickControl(dialog, name)) return false;
    const bool saved =
        stack().WaitFor([&] { return SettingsHold("Camera", "open=1") && SettingsHold("MicroPhone", "open=1"); }, 10,
                        "camera and microphone use saved in the user's settings");
    if (!stack().ClickControl(dialog, "btn_close")) return false;
    return saved && stack().WaitFor([&] { return !user().Refresh(*settings); }, 10, "the settings window closed");
  }

  // Whether a System.ini below the data root holds the line in the section.
  bool SettingsHold(const std::string& section, const std::string& line) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(stack().root(), ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename() != "System.ini") continue;
      bool inSection = false;
      for (std::string text : ReadLines(it->path().string())) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (!text.empty() && text[0] == '[') inSection = text == "[" + section + "]";
        if (inSection && text == line) return true;
      }
    }
    return false;
  }

  std::map<std::string, std::string> Media(const std::string& pad) {
    return Fields(stack().PadControl("media " + pad).value_or(""));
  }

  // The pad's newest camera picture once it has decoded more than `after`.
  std::optional<Picture> PictureAfter(const std::string& pad, long long after) {
    std::optional<Picture> picture;
    stack().WaitFor(
        [&] {
          const auto fields = Fields(stack().PadControl("camera " + pad).value_or(""));
          if (Number(fields, "number") <= after) return false;
          std::ifstream in(fields.at("file"), std::ios::binary);
          Picture p;
          std::string magic;
          int depth = 0;
          in >> magic >> p.width >> p.height >> depth;
          in.get();
          if (magic != "P6" || p.width <= 0 || p.height <= 0 || depth != 255) return false;
          p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
          if (!in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()))) return false;
          p.number = Number(fields, "number");
          picture = std::move(p);
          return true;
        },
        20, "a camera picture on pad " + pad + " after number " + std::to_string(after));
    return picture;
  }

  // The count stays put for a while: nothing more arrives.
  bool Stops(const std::string& pad, const std::string& key) {
    return stack().WaitFor(
        [&] {
          const long long before = Number(Media(pad), key);
          std::this_thread::sleep_for(std::chrono::milliseconds(800));
          return before >= 0 && Number(Media(pad), key) == before;
        },
        15, "no more " + key + " reaching pad " + pad);
  }
};

TEST_F(CameraJourney, ThePadGetsThePickedCameraTurnedAsItAskedAndTheMicrophoneUntilItsAppClosesThem) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  ASSERT_TRUE(AllowCameraAndMicrophone(*main));
  const auto play = PlayFirstPadFromTile(*main);
  ASSERT_TRUE(play);
  const std::string pad = padCodes()[0];
  // Where the pad draws the client's camera: a box a third of its screen's width in the lower right corner.
  const auto video = VideoArea(*play);
  ASSERT_TRUE(video);
  const ScreenRect screen = PadScreenIn(*video);
  const double scale = double(screen.width) / kPadWidth, unit = kPadWidth / 24.0;
  const double boxWidth = kPadWidth / 3.0, boxHeight = kPadHeight / 3.0;
  const ScreenRect corner{screen.x + int((kPadWidth - boxWidth - unit) * scale),
                          screen.y + int((kPadHeight - boxHeight - unit * 4) * scale), int(boxWidth * scale / 6),
                          int(boxHeight * scale / 10)};
  EXPECT_FALSE(stack().AreaShows(corner, kBlue, kCodecTolerance, 12)) << "a camera picture before any was sent";

  // The app asks for the back camera (199) at the pad's size: the play window shows the picker.
  ASSERT_EQ(
      stack().PadControl("sensor " + pad + " 199 1 " + std::to_string(kPadWidth) + " " + std::to_string(kPadHeight)),
      "sensor sent=1");
  const auto picker = stack().WaitForWindow(DemoStack::Window(kAnyClass, "CameraUI"), 15, "the camera picker");
  ASSERT_TRUE(picker);
  SkinLayout skin("PlayUI/xml/CameraUI.xml", picker->rect);
  ASSERT_TRUE(stack().ClickControl(skin, "btn_ok"));
  EXPECT_TRUE(stack().WaitFor([&] { return !user().Refresh(*picker); }, 10, "the picker closed"));

  // The pad decodes the camera at the size it asked for, turned a quarter clockwise: the camera's bottom
  // left mark is now top left.
  const auto first = PictureAfter(pad, 0);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->width, kPadWidth);
  ASSERT_EQ(first->height, kPadHeight);
  const int in = 8, right = kPadWidth - 1 - in, bottom = kPadHeight - 1 - in;
  EXPECT_TRUE(Near(first->At(in, in), kBlue)) << std::hex << first->At(in, in);
  EXPECT_TRUE(Near(first->At(right, in), kRed)) << std::hex << first->At(right, in);
  EXPECT_TRUE(Near(first->At(in, bottom), kWhite)) << std::hex << first->At(in, bottom);
  EXPECT_TRUE(Near(first->At(right, bottom), kGreen)) << std::hex << first->At(right, bottom);
  // Pictures keep coming.
  const auto later = PictureAfter(pad, first->number + 5);
  ASSERT_TRUE(later);
  EXPECT_TRUE(Near(later->At(in, in), kBlue));
  EXPECT_EQ(Number(Media(pad), "bad-video"), 0);

  // The user sees it on the pad's screen: the picture's blue corner at the top left of its box.
  EXPECT_TRUE(stack().WaitFor([&] { return stack().AreaShows(corner, kBlue, kCodecTolerance, 12); }, 15,
                              "the camera's picture on the pad's screen in the play window"));

  // The microphone: the default one (the synthetic tone here) reaches the pad as AAC at 8 kHz stereo.
  ASSERT_EQ(stack().PadControl("sensor " + pad + " 211 1"), "sensor sent=1");
  EXPECT_TRUE(stack().WaitFor(
      [&] {
        const auto m = Media(pad);
        return Number(m, "aac") >= 5 && Number(m, "rate") == 8000 && Number(m, "channels") == 2;
      },
      20, "AAC frames from the microphone on pad " + pad));
  EXPECT_EQ(Number(Media(pad), "bad-audio"), 0);

  // The app closes both: the pictures and the sound stop.
  ASSERT_EQ(stack().PadControl("sensor " + pad + " 199 0"), "sensor sent=1");
  ASSERT_EQ(stack().PadControl("sensor " + pad + " 211 0"), "sensor sent=1");
  EXPECT_TRUE(Stops(pad, "pictures"));
  EXPECT_TRUE(Stops(pad, "aac"));
}

}  // namespace
}  // namespace zu::journey
