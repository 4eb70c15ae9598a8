// The video calls the reset makes, until the video interface provides them: blanking the picture.
#pragma once

// The picture goes black (true) or shows the frame buffer again, from the next flush on.
void VISetBlack(bool black);
void VIFlush();
