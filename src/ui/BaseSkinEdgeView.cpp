/*
 * Builds a panel's decoration from separate skin images, all placed by the constructor from the
 * bounds it finds. Bands and lines are stretched along the edges, corners keep their own size, and
 * the body goes in last. Coordinates start at the bottom left, so parts at the top are placed by
 * subtracting their height. The content getters read the body view's frame, so a change to its
 * inset also changes what they return.
 */
#include "ui/BaseSkinEdgeView.h"

#include "platform/ImageView.h"
#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"

using platform::Rect;

namespace {

struct SkinImage {
  std::shared_ptr<platform::NamedImage> image;
  double w = 0, h = 0;  // the image's current size; 0 when it is missing
};

// A missing image yields a null pointer and zero sizes, so the layout sums still work and the part
// merely gets no thickness.
SkinImage skinImage(const char* name) {
  SkinImage p{GlobalFunctions::GetImage(QLatin1String(name))};
  if (p.image) {
    p.w = p.image->size().width();
    p.h = p.image->size().height();
  }
  return p;
}

// An image view at its own size: the image's size is left alone.
platform::ImageView* addNatural(QWidget* parent, const SkinImage& p, const Rect& frame) {
  auto* view = new platform::ImageView;
  platform::ViewFrame::setFrame(view, frame);
  view->setImage(p.image);
  platform::ViewFrame::addSubview(parent, view);
  return view;
}

}  // namespace

BaseSkinEdgeView::BaseSkinEdgeView(const Rect& frame) : BaseView_UI(frame) { SetupEdgeBackground(); }

void BaseSkinEdgeView::SetupEdgeBackground() {
  const Rect bounds = platform::ViewFrame::bounds(this);
  const double W = bounds.width, H = bounds.height;
  const SkinImage top = skinImage("live_top_image");
  // With a panel 300 high and an image 40 high the band starts at 260 and ends flush with the top
  // edge.
  AddImageViewToView({5, H - top.h, W - 10, top.h}, top.image, 0, this);
  const SkinImage left = skinImage("dialog_left_line");
  // The side lines stop 10 short of both ends, which leaves the corners to the corner images.
  AddImageViewToView({0, 10, left.w, H - 20}, left.image, 0, this);
  const SkinImage right = skinImage("dialog_right_line");
  AddImageViewToView({W - right.w, 10, right.w, H - 20}, right.image, 0, this);
  const SkinImage topLine = skinImage("dialog_top_line");
  // The one line whose view is kept, because topLineView hands it out.
  m_pTopImageView = AddImageViewToView({10, H - topLine.h, W - 20, topLine.h}, topLine.image, 0, this);
  const SkinImage bottomLine = skinImage("dialog_bottom_line");
  AddImageViewToView({10, 0, W - 20, bottomLine.h}, bottomLine.image, 0, this);
  const SkinImage bottom = skinImage("live_bottom_image");
  AddImageViewToView({5, 4, W - 10, bottom.h}, bottom.image, 0, this);
  const SkinImage leftUp = skinImage("dialog_leftup_corner_line");
  // Corners are sized and anchored by their image, so another skin image moves the inner edges and
  // not the outer ones.
  addNatural(this, leftUp, {0, H - leftUp.h, leftUp.w, leftUp.h});
  const SkinImage leftDown = skinImage("dialog_leftdown_corner_line");
  addNatural(this, leftDown, {0, 0, leftDown.w, leftDown.h});
  const SkinImage rightUp = skinImage("dialog_rightup_corner_line");
  addNatural(this, rightUp, {W - rightUp.w, H - rightUp.h, rightUp.w, rightUp.h});
  const SkinImage rightDown = skinImage("dialog_rightdown_corner_line");
  addNatural(this, rightDown, {W - rightDown.w, 0, rightDown.w, rightDown.h});
  // The inset of 10 matches GetLeftEdgePosition and GetBottomEdgeHeight; keep them in step. A
  // panel of 400 by 300 gets a body of 380 by 280.
  m_pBGImageView = AddImageViewToView({10, 10, W - 20, H - 20}, GlobalFunctions::GetImage("dialog_bg2"), 0, this);
}

float BaseSkinEdgeView::GetViewContentWidth() const {
  return m_pBGImageView ? float(platform::ViewFrame::frame(m_pBGImageView).width) : 0.0f;
}

float BaseSkinEdgeView::GetViewContentHeight() const {
  // For a body 280 high this returns 285, and 5 when the body view is gone.
  return m_pBGImageView ? float(platform::ViewFrame::frame(m_pBGImageView).height) + 5 : 5.0f;
}

float BaseSkinEdgeView::GetTopLightHeight() const {
  // Looks the image up again instead of asking a placed view, so the result is the height the
  // image has at the time of the call, or 0 without an image.
  const auto image = GlobalFunctions::GetImage("live_top_image");
  return image ? float(image->size().height()) : 0.0f;
}
