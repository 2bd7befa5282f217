#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/NamedImage.h"

namespace platform {

// The named images of the client (resources/images). One shared object per
// name; the views showing it each keep their own size. A name is tried as
// given, then with ".png", ".svg", ".tiff" and ".jpg".
class ImageRegistry {
 public:
  // The shared image of the name, or null when there is none.
  static std::shared_ptr<NamedImage> named(const QString& name);
  // A new object for the file of the name with that extension (e.g.
  // "progress_view_bg", "png"), not the shared one; null when missing.
  static std::shared_ptr<NamedImage> freshNamed(const QString& name, const QString& type);
  // A new object for the file at path, or null.
  static std::shared_ptr<NamedImage> fresh(const QString& path);

  // Every name asked for (with its type, for freshNamed) that no file
  // answered, in the order first asked; the resources lack these images.
  static QStringList missingNames();

  static QString imagesDir();
  // Looks in another folder from now on (for tests) and forgets every shared
  // image; an empty folder restores the default.
  static void setImagesDir(const QString& dir);
};

}  // namespace platform
