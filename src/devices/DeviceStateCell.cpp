/*
 * Each row's image comes from the function given at construction; without one, there is no image.
 */
#include "devices/DeviceStateCell.h"

DeviceStateCell::DeviceStateCell(ImageFor imageFor, QObject* parent)
    : ImageAndTextCell(parent), m_imageFor(std::move(imageFor)) {}

std::shared_ptr<platform::NamedImage> DeviceStateCell::imageForIndex(const QModelIndex& index) const {
  return m_imageFor ? m_imageFor(index.row()) : nullptr;
}
