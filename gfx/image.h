// An Image record as stored: width (16-bit, little-endian), height (16-bit),
// a reserved word, then width x height palette indices row by row.
// Records are packed back to back in byte blocks, so they are read
// bytewise; an Image* simply points at the first byte of a record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Image;  // never defined: only pointers into byte blocks exist

constexpr size_t ImageHeaderSize = 6;

// The record's first byte, its header.
inline const uint8_t* ImageBytes(const Image* image) { return reinterpret_cast<const uint8_t*>(image); }
inline uint8_t* ImageBytes(Image* image) { return reinterpret_cast<uint8_t*>(image); }
// The width and the height as stored.
inline uint16_t ImageWidth(const Image* image) { return ImageBytes(image)[0] | ImageBytes(image)[1] << 8; }
inline uint16_t ImageHeight(const Image* image) { return ImageBytes(image)[2] | ImageBytes(image)[3] << 8; }
// The first of the width x height pixels, after the header.
inline const uint8_t* ImagePixels(const Image* image) { return ImageBytes(image) + ImageHeaderSize; }
inline uint8_t* ImagePixels(Image* image) { return ImageBytes(image) + ImageHeaderSize; }
// The bytes a record of width x height takes, header included.
inline size_t ImageSize(int width, int height) { return ImageHeaderSize + size_t(width) * size_t(height); }

// A buffer for GetImage (the caller provides 6 + width x height bytes).
struct ImageBuffer {
  std::vector<uint8_t> Bytes;
  explicit ImageBuffer(int width, int height) : Bytes(ImageSize(width, height)) {}
  Image* Get() { return reinterpret_cast<Image*>(Bytes.data()); }
};
