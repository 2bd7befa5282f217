#pragma once

#include <QImage>
#include <QWidget>

namespace playback {

// Shows one picture stretched over the whole view, proportions not kept;
// empty without one. Presses pass through to the parent.
class SnapshotImageView : public QWidget {
  Q_OBJECT
 public:
  explicit SnapshotImageView(QWidget* parent = nullptr);

  void setPicture(const QImage& picture);
  const QImage& picture() const { return m_picture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_picture;
};

}  // namespace playback
