#pragma once

// Packet bytes as the tests expect them on the wire, written with the
// simulators' own byte code (apart from the client's): the programs that use
// them link cms_sim.
#include "SimBytes.h"
#include "SimPackets.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <initializer_list>

namespace testpackets {

// Bytes written as hexadecimal text, spaces allowed.
inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// 32-bit little-endian words.
inline QByteArray words(std::initializer_list<uint32_t> values) {
  QByteArray d;
  for (uint32_t v : values) sim::SimBytes::u32(d, v);
  return d;
}

// A whole ROV3 packet: the 24-byte head and the data.
inline QByteArray expected(uint32_t command, const QByteArray& data = {}) {
  return sim::SimPackets::packet(command, data);
}

// The data of a live or audio request: the video mask, a zero word and the
// audio mask.
inline QByteArray liveData(uint64_t video, uint64_t audio) {
  QByteArray d(12, '\0');
  sim::SimBytes::u64(d, video);
  sim::SimBytes::u64(d, 0);
  sim::SimBytes::u64(d, audio);
  return d;
}

// The data of a colour request or reply: the channel and the colour word.
inline QByteArray colourData(uint32_t channel, uint32_t colour) {
  QByteArray d;
  sim::SimBytes::u16(d, channel);
  sim::SimBytes::u16(d, 0);
  sim::SimBytes::u32(d, colour);
  return d;
}

// The entries of a ROV3 configuration query: each item's 16-bit id and six
// zero bytes.
inline QByteArray queryEntries(const QList<int>& ids) {
  QByteArray d;
  for (int id : ids) {
    sim::SimBytes::u16(d, static_cast<uint32_t>(id));
    sim::SimBytes::zeros(d, 6);
  }
  return d;
}

}  // namespace testpackets
