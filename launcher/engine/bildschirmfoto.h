// The launcher's screenshots: while a series is on, the mouse poll writes
// the visible window as a raw picture file ("PITZ", 640 x 480, the DAC
// palette, the pixels) named "SB" + series + picture number + ".piz" after
// the first line of schreib.cfg.
#pragma once

// Writes the next picture of the series when one is pending.
void SpeichereBildschirmfotoAlt();
// The visible window of the visible page, from the scroll position on,
// into the screenshot buffer.
void KopiereSichtFoto();
// Starts the next series (picture number 0); the writer becomes the mouse
// poll hook unless another hook is installed.
void BildschirmfotoAn();
// Ends the series; the writer leaves the poll hook.
void BildschirmfotoAus();
