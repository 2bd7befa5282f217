/*
 * Converts the video descriptor to and from its wire form one field at a time; the order and
 * widths in encode and decode must stay in step, as they alone define the layout.
 */
#include "device/tagBITMAPINFOHEADER.h"

namespace device {

void tagBITMAPINFOHEADER::encode(LittleEndian::Writer& out) const {
  out.u32(biSize).i32(biWidth).i32(biHeight).u16(biPlanes).u16(biBitCount);
  out.u32(biCompression).u32(biSizeImage).i32(biXPelsPerMeter).i32(biYPelsPerMeter);
  out.u32(biClrUsed).u32(biClrImportant);
}

std::vector<uint8_t> tagBITMAPINFOHEADER::encode() const {
  std::vector<uint8_t> bytes;
  LittleEndian::Writer out(bytes);
  encode(out);
  return bytes;
}

std::optional<tagBITMAPINFOHEADER> tagBITMAPINFOHEADER::decode(LittleEndian::Reader& in) {
  tagBITMAPINFOHEADER h;
  h.biSize = in.u32();
  h.biWidth = in.i32();
  // Signed, since Windows bitmaps use a negative height for rows stored top-down.
  h.biHeight = in.i32();
  h.biPlanes = in.u16();
  h.biBitCount = in.u16();
  h.biCompression = in.u32();
  h.biSizeImage = in.u32();
  h.biXPelsPerMeter = in.i32();
  h.biYPelsPerMeter = in.i32();
  h.biClrUsed = in.u32();
  h.biClrImportant = in.u32();
  // Only the length is checked; biSize and the other values are passed on as read.
  if (!in.ok()) return std::nullopt;
  return h;
}

std::optional<tagBITMAPINFOHEADER> tagBITMAPINFOHEADER::decode(std::span<const uint8_t> bytes) {
  LittleEndian::Reader in(bytes);
  return decode(in);
}

}  // namespace device
