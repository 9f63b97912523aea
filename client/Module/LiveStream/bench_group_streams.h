// CPU of one camera and one microphone stream sent through group control to its pads.
#pragma once

namespace bench_capture {

// Prints the figures for a group of one pad and of eight; false when the pads or the group did not start.
bool GroupStreams();

}  // namespace bench_capture
