#include "AccountingUI/admin/AttachmentPreview.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Picture.h"

#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QStackedLayout>
#include <QTemporaryFile>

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
    const QSize fitted = shownImage.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect place(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(place, shownImage);
}

AttachmentPreview::AttachmentPreview(QWidget *parent)
    : QWidget(parent), pdf(new QPdfView), document(new QPdfDocument(this)), picture(new PictureView),
      emptyText(new QLabel) {
    pdf->setPageMode(QPdfView::PageMode::MultiPage);
    pdf->setZoomMode(QPdfView::ZoomMode::FitInView);
    pdf->setDocument(document);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    setTone(emptyText, Tone::faint);
    auto *stack = new QStackedLayout(this);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(pdf);
    stack->addWidget(picture);
    stack->addWidget(emptyText);
    show(std::nullopt, std::nullopt, QString());
}

bool AttachmentPreview::showsPdf() const {
    return !pdf->isHidden();
}

bool AttachmentPreview::showsPicture() const {
    return !picture->isHidden();
}

void AttachmentPreview::show(const std::optional<QByteArray> &file, std::optional<S::AttachmentKind> kind,
                             const QString &empty) {
    Shown wanted{file, kind, empty};
    if (shown == wanted)
        return;
    shown = std::move(wanted);
    document->close();
    bool hasPdf = false;
    if (file && kind == S::AttachmentKind::pdf) {
        // Read from a file only the user can read, as the preview screen does; gone with the next file.
        delete pdfFile;
        pdfFile = new QTemporaryFile(this);
        if (file->startsWith("%PDF-") && pdfFile->open() && pdfFile->write(*file) == file->size() &&
            pdfFile->flush())
            document->load(pdfFile->fileName());
        hasPdf = document->status() == QPdfDocument::Status::Ready && document->pageCount() > 0;
        if (!hasPdf)
            document->close();
    }
    QImage image;
    if (file && kind != S::AttachmentKind::pdf) {
        // The bytes come from the server: decoded under the picture limits, never trusted.
        try {
            image = decodePicture(*file, kit::CompanyBooks::attachmentMaxBytes);
        } catch (...) {
            image = QImage();
        }
    }
    picture->setImage(image);
    pdf->setHidden(!hasPdf);
    picture->setHidden(image.isNull());
    emptyText->setText(empty);
    emptyText->setHidden(hasPdf || !image.isNull());
}

} // namespace ui
