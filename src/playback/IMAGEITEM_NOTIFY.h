#pragma once

class ImageItem;

// What a thumbnail tells its owner.
class IMAGEITEM_NOTIFY {
 public:
  virtual ~IMAGEITEM_NOTIFY() = default;
  virtual void ImageItem_Clicked(ImageItem* /*item*/) {}
};
