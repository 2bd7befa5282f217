#pragma once

#include <functional>

class BaseSkinBgView;
class ConfigureFrameInterface;
class QWidget;

// What the cruise dialogs need of the PTZ page they open on: the frame (the
// device, its limits, presets and cruises, and the main view), the page
// they cover whole, its dialog layers and its preview tile.
class CruiseDialogHost {
 public:
  // The page's dialog layers, bottom to top.
  enum class Layer { List, Editor, Preview };

  virtual ~CruiseDialogHost() = default;

  virtual ConfigureFrameInterface* cruiseFrame() = 0;
  // The page; a dialog's frame is its bounds.
  virtual QWidget* cruiseDialogParent() = 0;
  // Puts the dialog over the page in its layer, in place of the one on show
  // there; onEnd ends it as its own cancel or return does, when the page
  // closes or is rebuilt.
  virtual void ShowCruiseDialog(Layer layer, BaseSkinBgView* dialog, std::function<void()> onEnd) = 0;
  // Takes the layer's dialog off the page.
  virtual void CloseCruiseDialog(Layer layer) = 0;
  // Builds the page's preview tile without the pad, filling the container,
  // and asks live video of the channel.
  virtual void ShowCruisePreviewTile(QWidget* container, int channel) = 0;
  // Releases the preview tile, which stops the device's live video.
  virtual void ReleaseCruisePreviewTile() = 0;
};
