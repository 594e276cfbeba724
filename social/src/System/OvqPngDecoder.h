#pragma once
// PNG bytes (pictures from the player service and the photo picker) decoded
// without GL into a square RGBA texture: the side is the first of 64, 128,
// 256, ... that holds the picture, and the picture sits at its own size in
// the square's last rows, its top row first, so that the 2D layer shows it
// upright with transform 1 from source (0, 0). Colours are premultiplied by
// their alpha; the rest of the square is transparent black.

#include "System/OvqTexturePixels.h"

namespace orvix {

// Pictures above this many pixels a side are refused: they come from the
// network, and the square would grow with the square of their longer side.
constexpr int kOvqLargestPicture = 1024;

// The texture side for a picture of width x height (64 for no picture).
int OVQPictureTextureSide(int width, int height);

// A refusal's log line names the picture as `what` says: a file's name in
// quotes, or what a picture that never was a file is ("the picked photo");
// null gives "a picture".
// Fills out (GL_RGBA, GL_UNSIGNED_BYTE) and returns true; false, logged, when
// the bytes do not decode or the picture is too large, leaving out empty.
bool OVQDecodePng(const uint8_t* bytes, int length, const char* what, OvqTexturePixels& out);
// The picture at its own size (GL_RGBA bytes, top row first, colours not
// premultiplied), for pictures of at most largestSide pixels a side; false,
// logged, otherwise, leaving out empty.
bool OVQDecodePngPicture(const uint8_t* bytes, int length, int largestSide, const char* what, OvqTexturePixels& out);

} // namespace orvix
