// The attachments of one document (a journal entry, a voucher, an invoice or a stock voucher): the state and
// its four operations, and the sheet that shows them with its preview, files added by a panel or a drop.
#pragma once

#include "AccountingKit/admin/Attachments.h"
#include "records/Shared.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AttachmentPreview;
class ScreenController;

class DocumentAttachmentsModel : public QObject {
    Q_OBJECT

public:
    DocumentAttachmentsModel(std::shared_ptr<kit::CompanyBooks> books, kit::AttachedDocument document,
                             QString id, bool mayChange, QObject *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    const kit::AttachedDocument document;
    const QString id;
    const bool mayChange;

    const QList<Components::Schemas::AttachmentView> &attachments() const { return list; }
    bool isLoaded() const { return loaded; }
    const std::optional<QString> &chosen() const { return choice; }
    const std::optional<QByteArray> &file() const { return content; }
    const QString &note() const { return noteText; }
    const QString &message() const { return messageText; }
    // Busy while any of the operations runs, however they overlap.
    bool isBusy() const { return running > 0; }
    // The chosen attachment, when the list holds it.
    std::optional<Components::Schemas::AttachmentView> chosenAttachment() const;

    // Choosing another attachment fetches its content; choosing the same one again does nothing.
    void choose(std::optional<QString> attachmentId);
    void setNote(QString note);

    QCoro::Task<void> load();
    // Reads every file first, so that one too large or unreadable sends nothing; then uploads them in turn,
    // each chosen as it arrives, all with the note as it stands.
    QCoro::Task<void> add(QStringList paths);
    // Removes the attachment the user was asked about.
    QCoro::Task<void> remove(QString attachmentId);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> showChosen();
    void begin();
    // The failure's text, after the name of the file it refused when there is one; `fetching` for the
    // fetch of the chosen file.
    void end(const std::exception_ptr &failure, const QString &refusedFile = {}, bool fetching = false);

    QList<Components::Schemas::AttachmentView> list;
    bool loaded = false;
    std::optional<QString> choice;
    std::optional<QByteArray> content;
    QString noteText;
    QString messageText;
    bool fetchSpoke = false; // the message is a failed fetch's
    int running = 0;
};

class DocumentAttachmentsView : public QDialog {
    Q_OBJECT

public:
    DocumentAttachmentsView(QWidget *parent, DocumentAttachmentsModel *model, std::function<void()> close);

    DocumentAttachmentsModel *const model;
    QListWidget *const list;
    AttachmentPreview *const preview;
    QLabel *const placeholder;
    QWidget *const dropFrame;
    QPushButton *const addButton;
    QLineEdit *const noteField;
    QPushButton *const removeButton;
    QPushButton *const openButton;
    QProgressBar *const spinner;
    QLabel *const messageLine;
    QPushButton *const closeButton;
    bool isTargeted() const { return targeted; }

    // Where the open panel answers; tests replace it.
    std::function<QCoro::Task<QStringList>()> askFiles;

    QCoro::Task<void> chooseFiles();
    QCoro::Task<void> confirmRemove();
    void openChosen();

    void reject() override; // Escape and the close button

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void refresh();
    void setTargeted(bool on);

    std::function<void()> closing;
    QStackedWidget *previewArea;
    bool targeted = false;
    bool started = false;
    bool filling = false;
};

// The sheet of the document's attachments over the screen: nothing without books or while the screen
// shows another sheet.
void presentAttachments(ScreenController *over, std::shared_ptr<kit::CompanyBooks> books,
                        kit::AttachedDocument kind, QString documentId, bool mayChange);

} // namespace ui
