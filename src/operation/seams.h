// Points the frame's seams at the operation windows and the recording. The program calls it once
// at start, after the lower folders' hooks are set and before the initialisation allocates the
// recording buffer; tests that run the frame with the recording call it too.
#pragma once

void vBetriebSeamsSetzen();
