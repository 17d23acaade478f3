/*
 * Shows one file at a time by stacking a picture view, a text label and, when needed, a PDF view
 * in the same place and hiding those that do not apply. A call to show() is compared with the last
 * request and dropped when equal; otherwise the old PDF is torn down, the new content is tried,
 * and the text appears if nothing could be drawn.
 */
#include "AccountingUI/admin/AttachmentPreview.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Documents.h"
#include "AccountingUI/framework/Picture.h"

#include <QLabel>
#include <QPainter>
#include <QStackedLayout>

namespace S = Components::Schemas;

namespace ui {

void PictureView::setImage(QImage image) {
    shownImage = std::move(image);
    update();
}

void PictureView::paintEvent(QPaintEvent *) {
    if (shownImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // An 800 x 600 picture in a 400 x 400 widget is drawn at 400 x 300, 50 pixels from the top.
    const QSize fitted = shownImage.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect place(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(place, shownImage);
}

AttachmentPreview::AttachmentPreview(QWidget *parent)
    : QWidget(parent), stack(new QStackedLayout(this)), picture(new PictureView), emptyText(new QLabel) {
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    setTone(emptyText, Tone::faint);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(picture);
    stack->addWidget(emptyText);
    show(std::nullopt, std::nullopt, QString());
}

// isHidden() reports an explicit hide, so the answer holds even while the window itself is not yet
// on screen.
bool AttachmentPreview::showsPdf() const {
    return pdf && !pdf->isHidden();
}

bool AttachmentPreview::showsPicture() const {
    return !picture->isHidden();
}

void AttachmentPreview::show(const std::optional<QByteArray> &file, std::optional<S::AttachmentKind> kind,
                             const QString &empty) {
    Shown wanted{file, kind, empty};
    if (shown == wanted)
        return;
    // Remembered before decoding, so a file that fails to show is not decoded again at the next
    // identical call.
    shown = std::move(wanted);
    // The view goes before the owner of the document it displays. Both pointers are QPointers and
    // become null by themselves.
    delete pdf.data();
    delete pdfOwner.data();
    if (file && kind == S::AttachmentKind::pdf) {
        try {
            const DocumentsModule &module = documents();
            pdfOwner = new QObject(this);
            QPdfDocument *document = module.readPdf(*file, pdfOwner);
            if (module.pageCount(document) > 0) {
                pdf = module.makeView(document, this);
                stack->addWidget(pdf);
            }
        } catch (...) {
            // Without the documents module the preview says what it says for any file it cannot show.
        }
    }
    const bool hasPdf = pdf != nullptr;
    QImage image;
    // A file without a kind also takes this path, since an empty optional differs from pdf.
    if (file && kind != S::AttachmentKind::pdf) {
        // The bytes come from the server: decoded under the picture limits, never trusted.
        try {
            image = decodePicture(*file, kit::CompanyBooks::attachmentMaxBytes);
        } catch (...) {
            image = QImage();
        }
    }
    picture->setImage(image);
    picture->setHidden(image.isNull());
    emptyText->setText(empty);
    emptyText->setHidden(hasPdf || !image.isNull());
}

} // namespace ui
