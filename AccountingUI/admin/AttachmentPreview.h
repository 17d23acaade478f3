// The content of one attached file: a PDF, a picture, or a centred line of text when neither shows. It is
// handed the bytes and rebuilds only when the bytes, the kind or the text change.
#pragma once

#include "records/Shared.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPdfDocument;
class QStackedLayout;

namespace ui {

// A picture scaled to fit, its proportions kept; its own size never pushes the preview's.
class PictureView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    void setImage(QImage image);
    const QImage &image() const { return shownImage; }
    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage shownImage;
};

class AttachmentPreview : public QWidget {
    Q_OBJECT

public:
    explicit AttachmentPreview(QWidget *parent = nullptr);

    void show(const std::optional<QByteArray> &file, std::optional<Components::Schemas::AttachmentKind> kind,
              const QString &empty);

    // The view of the PDF shown; none while no PDF shows.
    QWidget *pdfView() const { return pdf; }
    PictureView *pictureView() const { return picture; }
    QLabel *emptyLabel() const { return emptyText; }
    // Whether a PDF or a picture shows now.
    bool showsPdf() const;
    bool showsPicture() const;

private:
    struct Shown {
        std::optional<QByteArray> file;
        std::optional<Components::Schemas::AttachmentKind> kind;
        QString text;
        bool operator==(const Shown &) const = default;
    };

    QStackedLayout *stack;
    // Made by the documents module when a PDF first shows, so that a preview of pictures loads no PDF
    // library; both go with the next file.
    QPointer<QWidget> pdf;
    QPointer<QObject> pdfOwner; // holds the document and its temporary file
    PictureView *picture;
    QLabel *emptyText;
    std::optional<Shown> shown;
};

} // namespace ui
