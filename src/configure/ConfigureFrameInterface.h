#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

#include "ui/ComboItem.h"

namespace configure {
class DeviceCapabilities;
class PtzLists;
}  // namespace configure
namespace device {
class CruiseAtom;
class PresetAtom;
}  // namespace device
class ConfigureItemBaseView;
class MainViewInterface;

// The configuration frame as its pages see it: the only road from a page to
// the device (queries, and the Save of a page as a configuration block), the device's
// counts and flags, the capabilities and the PTZ lists read on entering
// configure mode. Page tests put a recording stand-in in its place.
class ConfigureFrameInterface {
 public:
  virtual ~ConfigureFrameInterface() = default;

  // Asks the items (current values, or factory values with defaults); an
  // empty list sends nothing.
  virtual void QuertyConfigureItem(const QList<int>& items, bool defaults) = 0;
  // The page's Save key, in one pass: the frame judges whether the page may
  // save, takes the page's block (SaveBlock), judges the block, sends it and
  // tells the operator; a Save held back or refused is told, never silent.
  virtual void SavePage(ConfigureItemBaseView& page) = 0;
  // The page's latest query asked the item and no reply to it delivered it.
  virtual bool replyLacks(int itemId) const = 0;

  virtual QString m_strDeviceUUID() const = 0;
  // The main view, or nullptr.
  virtual MainViewInterface* m_Parent() const = 0;
  virtual long m_lVideoChannelCount() const = 0;
  virtual long m_lAudioChannelCount() const = 0;
  virtual long m_lAlarmCount() const = 0;
  virtual bool m_bNeedShowFrameResource() const = 0;
  virtual bool m_bHDChipDevice() const = 0;
  virtual bool m_bNVRDevice() const = 0;
  virtual uint32_t GetProductType() const = 0;

  // Read on entering configure mode; 0 and empty until read.
  virtual const configure::DeviceCapabilities& capabilities() const = 0;
  // The presets and cruises of every channel; the PTZ page empties and
  // refills them when it asks again.
  virtual configure::PtzLists& ptzLists() = 0;

  // The entries of one channel: the objects themselves, or combo entries of
  // name and index.
  std::vector<device::PresetAtom*> GetChannelPresetAtomArray(int channel);
  ComboItemArray GetChannelPresetArray(int channel);
  std::vector<device::CruiseAtom*> GetChannelCruiseAtomArray(int channel);
  ComboItemArray GetChannelCruiseArray(int channel);
};
