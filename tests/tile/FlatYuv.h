#pragma once

#include "tile/H264Decoder.h"

#include <cstdint>
#include <vector>

// A picture of one value in planes without padding, as a decoder would hand
// it over.
struct FlatYuv {
  FlatYuv(int w, int h, uint8_t value) : bytes(size_t(w) * h * 3 / 2, value) {
    picture.width = w;
    picture.height = h;
    picture.planes[0] = bytes.data();
    picture.planes[1] = bytes.data() + size_t(w) * h;
    picture.planes[2] = bytes.data() + size_t(w) * h * 5 / 4;
    picture.strides[0] = w;
    picture.strides[1] = picture.strides[2] = w / 2;
  }
  FlatYuv(const FlatYuv&) = delete;
  FlatYuv& operator=(const FlatYuv&) = delete;

  std::vector<uint8_t> bytes;
  tile::YuvPicture picture;
};
