#pragma once

#include "ui/ImageAndTextCell.h"

#include <functional>

// The flat device list's cell: the device name with its on-line or off-line
// image, asked for each row.
class DeviceStateCell : public ImageAndTextCell {
  Q_OBJECT
 public:
  using ImageFor = std::function<std::shared_ptr<platform::NamedImage>(int row)>;
  explicit DeviceStateCell(ImageFor imageFor, QObject* parent = nullptr);

 protected:
  std::shared_ptr<platform::NamedImage> imageForIndex(const QModelIndex& index) const override;

 private:
  ImageFor m_imageFor;
};
