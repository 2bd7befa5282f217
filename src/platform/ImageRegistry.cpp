/*
 * Finds images by name in one folder and shares them through a process-wide registry. A shared
 * lookup goes to the cache first and searches the files only for a name not seen before, while the
 * fresh variants read the file at each call and bypass the cache. Names that no file answered
 * gather in one list, whichever lookup by name missed them.
 */
#include "platform/ImageRegistry.h"

#include <QHash>
#include <QLoggingCategory>
#include <QStringList>

#include "platform/Paths.h"

Q_LOGGING_CATEGORY(lcImages, "cms.platform.images", QtWarningMsg)

namespace platform {

namespace {

struct Registry {
  QString dir;
  // A name that has no image maps to null, so the folder is searched once.
  QHash<QString, std::shared_ptr<NamedImage>> images;
  QStringList missing;
};

Registry& registry() {
  static Registry r;
  return r;
}

void noteMissing(const QString& name) {
  QStringList& missing = registry().missing;
  if (!missing.contains(name)) missing.append(name);
}

std::shared_ptr<NamedImage> load(const QString& name) {
  const QString base = ImageRegistry::imagesDir() + "/" + name;
  for (const char* suffix : {"", ".png", ".svg", ".tiff", ".jpg"}) {
    if (auto image = NamedImage::fromFile(base + QLatin1String(suffix))) return image;
  }
  // A name given with its type ("talk.png") may be drawn in another one.
  const qsizetype dot = name.lastIndexOf('.');
  // "talk.png" gives the stem "talk", tried as talk.svg, then talk.png. A name that starts with
  // its only dot has no stem and is left out.
  if (dot > 0 && !name.contains('/')) {
    const QString stem = ImageRegistry::imagesDir() + "/" + name.left(dot);
    for (const char* suffix : {".svg", ".png"}) {
      if (auto image = NamedImage::fromFile(stem + QLatin1String(suffix))) return image;
    }
  }
  qCDebug(lcImages) << "no image named" << name;
  noteMissing(name);
  return nullptr;
}

}  // namespace

std::shared_ptr<NamedImage> ImageRegistry::named(const QString& name) {
  if (name.isEmpty()) return nullptr;
  auto& images = registry().images;
  auto it = images.find(name);
  // A null from load() is inserted too, so a file added later is not seen until setImagesDir()
  // clears the cache.
  if (it == images.end()) it = images.insert(name, load(name));
  return it.value();
}

std::shared_ptr<NamedImage> ImageRegistry::freshNamed(const QString& name, const QString& type) {
  auto image = fresh(imagesDir() + "/" + name + "." + type);
  if (!image) noteMissing(name + "." + type);
  return image;
}

QStringList ImageRegistry::missingNames() { return registry().missing; }

std::shared_ptr<NamedImage> ImageRegistry::fresh(const QString& path) { return NamedImage::fromFile(path); }

QString ImageRegistry::imagesDir() {
  const QString& dir = registry().dir;
  return dir.isEmpty() ? Paths::resourceDir() + "/images" : dir;
}

void ImageRegistry::setImagesDir(const QString& dir) {
  // Cached images and misses belong to the old folder, so both go with it; a view that holds a
  // shared image keeps it alive.
  registry().dir = dir;
  registry().images.clear();
  registry().missing.clear();
}

}  // namespace platform
