// AAC (low complexity) in ADTS frames through FFmpeg's own encoder, from 16-bit PCM.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace live {

using AudioSink = std::function<void(const std::uint8_t* adts, int length)>;

class AacEncoder {
 public:
  AacEncoder();
  ~AacEncoder();
  AacEncoder(const AacEncoder&) = delete;
  AacEncoder& operator=(const AacEncoder&) = delete;

  // bitRatePerChannel in bits per second.
  bool Open(int sampleRate, int channels, int bitRatePerChannel);
  void Close();
  bool IsOpen() const;
  // Samples per channel of one frame (1024).
  int FrameSamples() const;

  // Interleaved 16-bit samples of any length; whole frames are encoded, the rest waits
  // for the next call. Each ADTS frame goes to the sink. Returns the frames handed on.
  int Encode(const std::uint8_t* pcm, std::size_t bytes, const AudioSink& sink);

  // The 7-byte ADTS header for a frame of payloadBytes.
  static void WriteAdtsHeader(std::uint8_t* out, int sampleRate, int channels, int payloadBytes);

 private:
  int Drain(const AudioSink& sink);
  struct Codec;
  std::unique_ptr<Codec> c_;
  std::vector<std::uint8_t> pending_;
};

}  // namespace live
