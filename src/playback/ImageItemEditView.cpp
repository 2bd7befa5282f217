/*
 * Shows one snapshot at full size below a band of buttons and lets the operator copy or delete it.
 * SetImagePath loads the picture and sets the title, and the buttons lead to the three Response
 * methods. A copy goes from CopyResponse through the save panel to copyTo, which may put a tip in
 * the title's label until m_titleBack restores the title. m_pictureGeneration ties an open save
 * panel to the picture it was opened for; SetImagePath and DeleteResponse advance it.
 */
#include "playback/ImageItemEditView.h"

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/SavePanel.h"
#include "platform/ScrollView.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "playback/PicturesLog.h"
#include "playback/SnapshotImageView.h"
#include "playback/SnapshotPicture.h"
#include "playback/records/SnapshotListing.h"
#include "ui/BaseNSButton.h"
#include "ui/GlobalFunctions.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr double kEditButtonWidth = 90;
constexpr double kButtonHeight = 32;
constexpr double kButtonGap = 8;

QColor pictureBackground() { return platform::Colors::rgb(0.5, 0.45, 0.38); }

QString localText(const char* key) { return GlobalFunctions::GetLocalString(QLatin1String(key)); }

// The save panel's choices for a copy: the three formats a name keeps, in
// the order PNG, JPEG, TIFF, and every file.
QStringList copyFilters() {
  // CopyResponse picks the TIFF entry by its index 2, so a change of this order has to be followed
  // there.
  return {localText("Image_UI_Edit_Copy_Filter_PNG"), localText("Image_UI_Edit_Copy_Filter_JPEG"),
          localText("Image_UI_Edit_Copy_Filter_TIFF"), localText("Image_UI_Edit_Copy_Filter_All")};
}

}  // namespace

// The delayed call reads m_imagePath when it fires, not when the tip starts, so the title that
// comes back is that of the path held at that moment.
ImageItemEditView::ImageItemEditView(const platform::Rect& frame)
    : BaseSkinEdgeView(frame), m_titleBack([this] { showTitle(playback::SnapshotListing::Title(m_imagePath)); }) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  // Heights count upwards from the bottom edge, so the band along the top of a view 600 high
  // starts at y = 550.
  const double bandY = bounds.height - kBandHeight;
  AddImageViewToView({0, bandY, bounds.width, kBandHeight},
                     GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_title")), 0, this);

  m_closeButton = addBandButton(1, "Image_UI_Edit_Close");
  m_copyButton = addBandButton(2, "Image_UI_Edit_Copy");
  m_deleteButton = addBandButton(3, "Image_UI_Edit_Delete");
  connect(m_closeButton, &BaseNSButton::clicked, this, &ImageItemEditView::CloseResponse);
  connect(m_copyButton, &BaseNSButton::clicked, this, &ImageItemEditView::CopyResponse);
  connect(m_deleteButton, &BaseNSButton::clicked, this, &ImageItemEditView::DeleteResponse);

  // The title takes the band left of the buttons: a snapshot's full title
  // does not fit in a fifth of the width.
  const double titleWidth =
      std::max(bounds.width / 5, bounds.width - 3 * (kEditButtonWidth + kButtonGap) - GetLeftEdgePosition() - kButtonGap);
  // In a view 800 wide with a left edge of 10, the title gets max(160, 800 - 294 - 10 - 8) = 488;
  // with that edge the fifth of the width wins only below 390. The label is 24 high and sits 13
  // above the foot of the 50 high band.
  m_titleFrame = {GetLeftEdgePosition(), bandY + (kBandHeight - 24) / 2, titleWidth, 24};
  m_pTitleLable =
      AddLableToView(m_titleFrame, GlobalFunctions::GetLocalString(QStringLiteral("Root_Item_Image")), 0, this);
  m_pTitleLable->setTextColor(platform::Colors::rgb(0.92, 0.91, 0.9));
  m_pTitleLable->setAlignment(2);  // centred

  const platform::Rect area{GetLeftEdgePosition(), GetBottomEdgeHeight(), GetViewContentWidth(),
                            bandY - GetBottomEdgeHeight()};
  m_pScrollView = AddScrollViewToView(area, 0, this);
  m_pScrollView->setBackgroundColor(pictureBackground());
  m_pScrollView->setDrawsBackground(true);
  m_pImageView = new playback::SnapshotImageView;
  // The frame is relative to the scroll view, hence the origin at 0, 0; its size is the whole area
  // between the bottom edge and the band.
  platform::ViewFrame::setFrame(m_pImageView, {0, 0, area.width, area.height});
  m_pScrollView->setDocumentView(m_pImageView);
}

BaseNSButton* ImageItemEditView::addBandButton(int fromRight, const char* titleKey) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  // Each button counts with the gap on its right: in a width of 800, close (1) starts at 702, copy
  // (2) at 604 and delete (3) at 506.
  const double x = bounds.width - fromRight * (kEditButtonWidth + kButtonGap);
  const double y = bounds.height - kBandHeight + (kBandHeight - kButtonHeight) / 2;
  auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  auto* button = AddButtonToView({x, y, kEditButtonWidth, kButtonHeight},
                                 GlobalFunctions::GetLocalString(QLatin1String(titleKey)), image, image, 0, this);
  button->setTextColor(platform::Colors::rgb(0.855, 0.855, 0.855));
  button->setFont(platform::Fonts::boldSystemFont());
  return button;
}

void ImageItemEditView::SetImagePath(const QString& path) {
  m_imagePath = path;
  // Advances even when the same path is set again, so a save panel opened before this call no
  // longer gets its copy written.
  ++m_pictureGeneration;
  m_pImageView->setPicture(playback::SnapshotPicture::Load(path));
  // A tip about the earlier picture may still be standing; its delay is dropped because the new
  // title replaces it right away.
  m_titleBack.cancel();
  showTitle(playback::SnapshotListing::Title(path));
}

// Wrapping and frame are set back along with the text, since showTip may have changed both for a
// tip on two lines.
void ImageItemEditView::showTitle(const QString& text) {
  m_pTitleLable->setWordWrap(false);
  platform::ViewFrame::setFrame(m_pTitleLable, m_titleFrame);
  m_pTitleLable->setStringValue(text);
}

void ImageItemEditView::showTip(const QString& text) {
  // The text is measured in the label's own font, with 4 kept free: in a title 488 wide, a text of
  // 485 already takes two lines.
  const bool twoLines = m_pTitleLable->fontMetrics().horizontalAdvance(text) > m_titleFrame.width - 4;
  const platform::Rect band = platform::ViewFrame::bounds(this);
  m_pTitleLable->setWordWrap(twoLines);
  // Two lines get nearly the whole band, 46 of its 50, with 2 left free above and below; one line
  // keeps the title's frame.
  platform::ViewFrame::setFrame(m_pTitleLable, twoLines ? platform::Rect{m_titleFrame.x, band.height - kBandHeight + 2,
                                                                         m_titleFrame.width, kBandHeight - 4}
                                                        : m_titleFrame);
  m_pTitleLable->setStringValue(text);
  m_titleBack.start(kTipMilliseconds);
}

void ImageItemEditView::CloseResponse() {
  if (m_delegate) m_delegate->ImageItemEdit_Close();
}

void ImageItemEditView::DeleteResponse() {
  // Advanced before the delegate is told, so that a save panel still open for this picture writes
  // no copy of it. CloseResponse follows the delete, so this view must still exist when
  // ImageItemEdit_Delete returns.
  ++m_pictureGeneration;
  if (m_delegate) m_delegate->ImageItemEdit_Delete(m_imagePath);
  CloseResponse();
}

void ImageItemEditView::CopyResponse() {
  // The picture is taken when the button is pressed and carried to copyTo, so the copy is made
  // from what was shown then and the snapshot's file is not read again.
  const QImage picture = m_pImageView->picture();
  platform::SavePanel::Request request;
  request.title = GlobalFunctions::GetLocalString(QStringLiteral("Image_UI_Edit_Copy"));
  request.directory = platform::Paths::documentsDir();
  // Only the last extension is replaced: "gate.01.jpg" is offered as "gate.01.tiff".
  request.fileName = QFileInfo(m_imagePath).completeBaseName() + QStringLiteral(".tiff");
  request.nameFilters = copyFilters();
  request.selectedFilter = request.nameFilters.value(2);  // TIFF, as the name offered
  const quint64 generation = m_pictureGeneration;
  QPointer<ImageItemEditView> self(this);
  // The view may go while the panel is open, so both callbacks hold it by QPointer and test it
  // first. The second one tells whether the answer is still wanted: the view exists and the
  // generation is the one noted above.
  platform::SavePanel::begin(
      this, request,
      [self, picture](const QString& path) {
        if (self) self->copyTo(path, picture);
      },
      [self, generation] { return self && self->m_pictureGeneration == generation; });
}

void ImageItemEditView::copyTo(const QString& path, const QImage& picture) {
  if (path.isEmpty()) {
    qCInfo(lcPictures) << "copy cancelled";
    return;
  }
  // A name that says no picture format gets the TIFF's extension, and the
  // band tells the name written; a file already under that longer name was
  // not the one the operator chose, so it is never replaced, and the band
  // tells that. Other failures are logged and not shown.
  const QString target = playback::SnapshotPicture::CopyPath(path);
  // With "gate" chosen, the target is "gate.tiff" and this is true; "gate.png" stays as it is, so
  // it skips the check for an existing file and gets no tip.
  const bool extended = target != path;
  const QString shownName = QFileInfo(target).fileName();
  if (extended && QFileInfo::exists(target)) {
    qCWarning(lcPictures) << "copy not written: a file named" << target << "is there already";
    showTip(platform::TextFormat::fill(localText("Image_UI_Edit_Copy_Not_Replaced"), {shownName}));
    return;
  }
  if (!playback::SnapshotPicture::WriteCopy(picture, target)) return;
  qCInfo(lcPictures) << "snapshot copied to" << target;
  if (extended) showTip(platform::TextFormat::fill(localText("Image_UI_Edit_Copy_Saved_As_Tiff"), {shownName}));
}
