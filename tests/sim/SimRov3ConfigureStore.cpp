/*
 * Answers two commands directly from the recorder's configuration and hands the others to the item
 * store, which is filled on the first of them. The recorder's settings are copied into the store's
 * switches before each command, so a test can change them between commands. Replies go out at once
 * through the recorder, except for blocks the store holds back, which timers send later.
 */
#include "SimRov3ConfigureStore.h"

#include "SimBytes.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"

#include <QList>
#include <QTimer>

namespace sim {

namespace {
constexpr uint16_t kDeviceIdItem = 258;
constexpr uint16_t kDeviceNameItem = 259;
}  // namespace

QByteArray SimRov3ConfigureStore::deviceName() const {
  if (!m_items.hasItem(kDeviceNameItem)) return m_recorder.config().name;
  return m_items.current(kDeviceNameItem).left(36).split('\0').first();
}

uint16_t SimRov3ConfigureStore::deviceId() const {
  if (!m_items.hasItem(kDeviceIdItem) || m_items.current(kDeviceIdItem).size() < 4) return m_recorder.config().deviceId;
  // Keeps the low 16 bits of the item's 32-bit value, so 0x00010005 reads as 5.
  return static_cast<uint16_t>(SimBytes::get32(m_items.current(kDeviceIdItem), 0));
}

bool SimRov3ConfigureStore::handle(uint32_t command, const QByteArray& data) {
  switch (command) {
    case 0x708:
      m_recorder.answer(SimPackets::packet(m_recorder.config().cruisePreviewRefused ? 0x7000D : 0x7000C));
      return true;
    case 0xF04:
      m_recorder.answer(SimPackets::packet(m_recorder.config().emailTestFails ? 0xF0008 : 0xF0007));
      return true;
    default: break;
  }
  if (!m_filled) {
    m_filled = true;
    const auto& config = m_recorder.config();
    // Both are asked before the fill, because afterwards a test's own item could not be told from
    // a filled one.
    const bool named = m_items.hasItem(kDeviceNameItem);
    const bool numbered = m_items.hasItem(kDeviceIdItem);
    m_items.fillPlausible(config.videoInputs + config.addedChannels, config.sensorInputs + config.addedChannels,
                          config.alarmOutputs);
    if (!named) {
      // The name it gave at login; the factory name stays.
      const QByteArray factory = m_items.item(kDeviceNameItem).factory;
      QByteArray name;
      SimBytes::text(name, config.name, 36);
      m_items.setItem(kDeviceNameItem, name);
      m_items.setFactory(kDeviceNameItem, factory);
    }
    if (!numbered) {
      // Likewise the ID it gave at login.
      const QByteArray factory = m_items.item(kDeviceIdItem).factory;
      QByteArray id;
      SimBytes::u32(id, config.deviceId);
      m_items.setItem(kDeviceIdItem, id);
      m_items.setFactory(kDeviceIdItem, factory);
    }
  }
  m_items.enterRefused = m_recorder.config().configureRefused;
  const int late = m_recorder.config().lateSecondBlockMs;
  // Zero leaves both flags as they are, so a test may also set them on the store itself.
  if (late > 0) m_items.splitReplies = m_items.holdSecondBlocks = true;
  // A late save's acknowledgement goes out that long after the save came.
  const bool lateSave = command == 0x404 && m_items.lateSaves.contains(static_cast<int>(m_items.saves().size()) + 1);
  QList<QByteArray> answers;
  if (!m_items.handle(command, data, &answers)) return false;
  for (const QByteArray& packet : answers) m_recorder.answer(packet);
  const int held = m_recorder.config().heldRepliesMs;
  if (held > 0 && (!m_items.heldReplies.isEmpty() || lateSave)) {
    // The recorder as context cancels the call if it is destroyed first. The held blocks are taken
    // when the timer fires, not when it is set.
    QTimer::singleShot(held, &m_recorder, [this] {
      for (const QByteArray& packet : m_items.takeHeldBlocks()) m_recorder.answer(packet);
    });
  }
  if (late > 0) {
    QTimer::singleShot(late, &m_recorder, [this] {
      for (const QByteArray& packet : m_items.takeHeldBlocks()) m_recorder.answer(packet);
    });
  }
  return true;
}

}  // namespace sim
