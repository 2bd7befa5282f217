#pragma once

#include <QString>

// What the full-size view tells its owner.
class IMAGEITEEDIT_NOTIFY {
 public:
  virtual ~IMAGEITEEDIT_NOTIFY() = default;
  virtual void ImageItemEdit_Close() {}
  virtual void ImageItemEdit_Delete(const QString& /*path*/) {}
};
