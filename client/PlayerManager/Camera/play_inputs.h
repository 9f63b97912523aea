// Hands the play windows' camera and microphone requests to the camera and the microphone
// recording, and their pictures and sound to play management's senders.
#pragma once

void InstallPlayInputs();
// Shut-down: the camera stops and no recording is left.
void StopPlayInputs();
