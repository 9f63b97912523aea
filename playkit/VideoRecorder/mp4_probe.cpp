/*
 * Runs ffprobe on the given file through a shell pipe and turns its printed lines into a map, with
 * stderr folded into the same stream.
 */
#include "playkit/VideoRecorder/mp4_probe.h"

#include <cstdio>

namespace recorder {

std::map<std::string, std::string> Probe(const std::filesystem::path& file) {
  const std::string command =
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=codec_name,width,height,nb_read_frames:format=format_name,duration -of default=nw=1 '" +
      file.string() + "' 2>&1";
  std::map<std::string, std::string> values;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return values;
  char line[512];
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const auto eq = text.find('=');
    // Appends, so repeated keys and several error lines run together into one value without a
    // separator.
    values[eq == std::string::npos ? "error" : text.substr(0, eq)] +=
        eq == std::string::npos ? text : text.substr(eq + 1);
  }
  pclose(pipe);
  return values;
}

}  // namespace recorder
