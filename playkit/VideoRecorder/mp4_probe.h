// What ffprobe reads of a recording, for the tests that check the files.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace recorder {

// "key=value" lines of ffprobe about the file's first video stream and its
// format (codec_name, width, height, nb_read_frames, format_name, duration);
// anything else it prints is under "error".
std::map<std::string, std::string> Probe(const std::filesystem::path& file);

}  // namespace recorder
