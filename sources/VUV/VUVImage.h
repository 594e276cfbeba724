#pragma once
// A decoded catalogue picture: the views' picture type (premultiplied RGBA8,
// rows top to bottom), so the same shared picture feeds covers, the pages'
// image views and their textures. Pictures are shared, so one held in
// several slots is released once.

#include "platform/graphics/Image.h"

namespace vuv {

using VUVImage = platform::Image;
using VUVImageRef = platform::ImageRef;

// What a decoder's refusal calls bytes whose file is not given.
constexpr char kUnnamedImage[] = "vuv image";
// Decodes PNG or JPEG bytes read from the file through the engine's loaders,
// which name the file when they refuse them; null when they are not an image
// (bytes of neither format are named as a picture in the file).
VUVImageRef imageFromBuffer(const uint8_t* bytes, int length, const char* file = kUnnamedImage);
// A demo's icon, Documents "%s_icon.png"; null when missing or refused (a
// file that does not decode is named as damaged).
VUVImageRef loadDemoIcon(const char* demoCode);

} // namespace vuv
