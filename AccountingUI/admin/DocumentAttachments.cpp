/*
 * A model and a dialog for the files attached to one document. The model runs the server calls as
 * coroutines, counts those under way and emits changed() whenever its state moves; the dialog
 * redraws itself from the model in refresh() and sends user actions back to it. Choosing a file
 * starts a fetch of its bytes, which the preview shows when they arrive. Calls resume after a wait
 * during which objects may have gone, so they hold guarded pointers and test them first. The
 * presenter ties the two together and decides when the model is deleted.
 */
#include "AccountingUI/admin/DocumentAttachments.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/admin/AttachmentFiles.h"
#include "AccountingUI/admin/AttachmentPreview.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/SheetFit.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QCoro::Task<QStringList> filesFromPanel(QPointer<QWidget> parent) {
    return askOpenFiles(parent,
                        [] { return u"PDF, PNG, JPEG, HEIC, TIFF (*.pdf *.png *.jpg *.jpeg *.heic *.tif *.tiff)"_s; });
}

} // namespace

// ---- the state ----

DocumentAttachmentsModel::DocumentAttachmentsModel(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                   kit::AttachedDocument kind, QString documentId,
                                                   bool change, QObject *parent)
    : QObject(parent), books(std::move(openBooks)), document(kind), id(std::move(documentId)),
      mayChange(change) {}

// Looks the choice up in the current list, so an id that has left the list gives nothing; load()
// relies on this to notice a choice that is no longer there.
std::optional<S::AttachmentView> DocumentAttachmentsModel::chosenAttachment() const {
    if (!choice)
        return std::nullopt;
    for (const S::AttachmentView &attachment : list)
        if (attachment.id == *choice)
            return attachment;
    return std::nullopt;
}

// A count rather than a flag, because operations overlap: an add that chooses its new file starts
// a fetch while still running, which makes two. Each begin() needs one end(), or the model stays
// busy.
void DocumentAttachmentsModel::begin() {
    ++running;
    Q_EMIT changed();
}

// Takes the outcome of one operation into the message and closes its begin(). An error replaces
// the message; success of a load, add or remove clears it. If an add is refused while a fetch is
// running, fetchSpoke is false, so the fetch's later success leaves the refusal in place.
void DocumentAttachmentsModel::end(const std::exception_ptr &failure, const QString &refusedFile,
                                   bool fetching) {
    kit::Texts &t = kit::Texts::shared();
    // The fetch of the file an add chose ends after it: its success takes back only a fetch's own error,
    // never the add's refusal.
    if (failure || !fetching || fetchSpoke) {
        messageText = !failure                ? QString()
                      : refusedFile.isEmpty() ? t.error(failure)
                                              : t(u"attachments.refused",
                                                  {{u"name"_s, refusedFile}, {u"error"_s, t.error(failure)}});
        fetchSpoke = fetching && failure;
    }
    // Lowered before the signal, so listeners see the model idle. The presenter waits for exactly
    // this signal to delete a model whose sheet has gone.
    --running;
    Q_EMIT changed();
}

// Choosing the same id again does nothing, so its bytes are not fetched twice.
void DocumentAttachmentsModel::choose(std::optional<QString> attachmentId) {
    if (attachmentId == choice)
        return;
    choice = std::move(attachmentId);
    Q_EMIT changed();
    // Not awaited: the task starts at once and continues by itself, so the caller can go on, for
    // instance to the next upload.
    showChosen();
}

void DocumentAttachmentsModel::setNote(QString note) {
    if (note == noteText)
        return;
    noteText = std::move(note);
    Q_EMIT changed();
}

QCoro::Task<void> DocumentAttachmentsModel::showChosen() {
    // Emptied before the fetch, so the previous file's bytes do not stand under the new choice
    // while it loads.
    content.reset();
    Q_EMIT changed();
    if (!choice)
        co_return;
    // Copied because the choice may change during the wait; comparing the two afterwards tells
    // whether these bytes are still wanted.
    const QString wanted = *choice;
    QPointer<DocumentAttachmentsModel> self(this);
    begin();
    std::exception_ptr failure;
    QByteArray bytes;
    try {
        bytes = co_await books->attachment(document, id, wanted);
    } catch (...) {
        failure = std::current_exception();
    }
    // The model may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    // A choice changed meanwhile has started its own fetch.
    if (!failure && choice == wanted)
        content = std::move(bytes);
    // Reached by an outdated fetch too, which keeps the count balanced.
    end(failure, {}, true);
}

QCoro::Task<void> DocumentAttachmentsModel::load() {
    QPointer<DocumentAttachmentsModel> self(this);
    begin();
    std::exception_ptr failure;
    QList<S::AttachmentView> received;
    try {
        received = co_await books->attachments(document, id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failed load leaves the earlier list and choice as they were, and a first load that fails
    // leaves the list marked as not loaded.
    if (!failure) {
        list = std::move(received);
        loaded = true;
        // A choice still in the new list is kept without another fetch. Otherwise the first file
        // is chosen, or nothing when the list is empty. Choosing before end() lets the fetch raise
        // the count first, so the model does not look idle in between.
        if (!chosenAttachment())
            choose(list.isEmpty() ? std::nullopt : std::optional<QString>(list.first().id));
    }
    end(failure);
}

// The paths are taken by value because the caller's list, such as the one in dropEvent, is gone
// before the uploads finish. The shown callers pass at least one path; an empty list would count
// as a success and clear the note.
QCoro::Task<void> DocumentAttachmentsModel::add(QStringList paths) {
    QPointer<DocumentAttachmentsModel> self(this);
    begin();
    std::exception_ptr failure;
    QString refusedName;
    // One file at a time, read and then sent: a file refused stops the rest, those before it stay added.
    for (const QString &path : std::as_const(paths)) {
        Upload upload;
        try {
            upload = readUpload(path);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            refusedName = QFileInfo(path).fileName();
            break;
        }
        // Every argument in a local: g++ destroys temporaries of an awaited call's arguments twice.
        const QString trimmed = kit::drafts::trimmedSpaces(noteText);
        const std::optional<QString> note =
            trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
        const QByteArray bytes = upload.bytes;
        const QString name = upload.name;
        S::AttachmentView made;
        try {
            made = co_await books->attach(bytes, name, note, document, id);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            refusedName = QFileInfo(path).fileName();
            break;
        }
        // Added to the list before it is chosen, so that chosenAttachment() can find it.
        list.append(made);
        Q_EMIT changed();
        choose(made.id);
    }
    // Cleared once the whole batch has succeeded; after a refusal the note stays for another try.
    // It comes before end(), whose signal makes the view empty its field.
    if (!failure)
        noteText.clear();
    end(failure, refusedName);
}

QCoro::Task<void> DocumentAttachmentsModel::remove(QString attachmentId) {
    const bool held = std::any_of(list.cbegin(), list.cend(), [&](const S::AttachmentView &attachment) {
        return attachment.id == attachmentId;
    });
    // An id not in the list, for example one already removed, ends here without a server call and
    // before begin().
    if (!held)
        co_return;
    QPointer<DocumentAttachmentsModel> self(this);
    begin();
    std::exception_ptr failure;
    try {
        co_await books->removeAttachment(document, id, attachmentId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        // Taken out before the next choice is made, so the last file cannot be the removed one.
        // Removing a from a, b, c chooses c; removing c chooses b.
        list.removeIf([&](const S::AttachmentView &attachment) { return attachment.id == attachmentId; });
        choose(list.isEmpty() ? std::nullopt : std::optional<QString>(list.last().id));
    }
    end(failure);
}

// ---- the sheet ----

namespace {

// Where the preview shows: its whole size where the window has room, smaller at a small window (down to
// what still reads), so that the sheet fits it and the list beside it keeps its width for the names.
class PreviewRoom : public QWidget {
public:
    QSize sizeHint() const override { return {620, 520}; }
    QSize minimumSizeHint() const override { return {320, 240}; }
};

// The file's name, then its size, who added it and when, then its note when it has one.
QString rowText(const S::AttachmentView &attachment) {
    QString text = attachment.fileName + u'\n' + sizeText(attachment.bytes) + u" · "_s + attachment.addedBy +
                   u" · "_s + attachmentMoment(attachment.addedAt);
    if (attachment.note)
        text += u'\n' + *attachment.note;
    return text;
}

} // namespace

// Builds the widgets, connects them and then fills them from the model. The model is borrowed, not
// owned, and must outlive this dialog.
DocumentAttachmentsView::DocumentAttachmentsView(QWidget *parent, DocumentAttachmentsModel *shown,
                                                 std::function<void()> close)
    : QDialog(parent), model(shown), list(new QListWidget), preview(new AttachmentPreview),
      placeholder(new QLabel), dropFrame(new QWidget), addButton(new QPushButton), noteField(new QLineEdit),
      removeButton(new QPushButton), openButton(new QPushButton), spinner(new QProgressBar),
      messageLine(new QLabel), closeButton(new QPushButton), closing(std::move(close)),
      previewArea(new QStackedWidget) {
    kit::Texts &t = kit::Texts::shared();
    setWindowTitle(t(u"action.attachments"));
    setWindowModality(Qt::WindowModal);
    setAcceptDrops(true);
    QPointer<DocumentAttachmentsView> self(this);
    // Held in a member so that another source of paths can take the panel's place. The guarded
    // pointer keeps the function from holding a dangling parent.
    askFiles = [self] { return filesFromPanel(QPointer<QWidget>(self.data())); };

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(12);
    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    list->setFixedWidth(260);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideMiddle);
    list->setSpacing(2);
    body->addWidget(list);

    auto *area = new PreviewRoom;
    auto *areaLayout = new QStackedLayout(area);
    // Both layers fill the same area, so the drop border can lie over the preview without moving
    // it.
    areaLayout->setStackingMode(QStackedLayout::StackAll);
    // The preview is page 0 and the placeholder page 1; refresh() switches by these numbers, so
    // the order of the two addWidget calls matters.
    previewArea->addWidget(preview);
    auto *empty = new QWidget;
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    auto *clip = new QLabel;
    clip->setPixmap(commandIcon(u"paperclip"_s).pixmap(40, 40));
    clip->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(clip);
    placeholder->setAlignment(Qt::AlignCenter);
    QFont heading = placeholder->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    placeholder->setFont(heading);
    emptyLayout->addWidget(placeholder);
    emptyLayout->addStretch(1);
    previewArea->addWidget(empty);
    dropFrame->setObjectName(u"dropFrame"_s);
    // Lets clicks pass through to the preview under the frame.
    dropFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The style sheet holds the highlight colour as fixed text, so it has to be written again when
    // the appearance changes.
    followAppearance(dropFrame, [frame = QPointer<QWidget>(dropFrame)] {
        if (frame)
            frame->setStyleSheet(u"#dropFrame { border: 3px solid %1; border-radius: 8px; }"_s.arg(
                frame->palette().color(QPalette::Highlight).name()));
    });
    dropFrame->hide();
    areaLayout->addWidget(previewArea);
    areaLayout->addWidget(dropFrame);
    dropFrame->raise();
    body->addWidget(area);
    stack->addLayout(body, 1);

    auto *bar = new QHBoxLayout;
    addButton->setText(t(u"action.addAttachment"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Return in the note
    // field would then press one of them. The other buttons are set the same way.
    addButton->setAutoDefault(false);
    bar->addWidget(addButton);
    noteField->setPlaceholderText(t(u"attachments.note"));
    noteField->setFixedWidth(180);
    bar->addWidget(noteField);
    removeButton->setText(t(u"action.removeAttachment"));
    removeButton->setAutoDefault(false);
    bar->addWidget(removeButton);
    openButton->setText(t(u"action.openFile"));
    openButton->setAutoDefault(false);
    bar->addWidget(openButton);
    // An empty range makes the bar show activity without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(60, 8);
    bar->addWidget(spinner);
    // Messages can contain a file name, and plain text keeps markup in that name from being
    // rendered.
    messageLine->setTextFormat(Qt::PlainText);
    messageLine->setWordWrap(true);
    messageLine->setMaximumHeight(messageLine->fontMetrics().lineSpacing() * 2 + 2);
    setTone(messageLine, Tone::warning);
    bar->addWidget(messageLine, 1);
    closeButton->setText(t(u"action.close"));
    closeButton->setAutoDefault(false);
    bar->addWidget(closeButton);
    stack->addLayout(bar);

    connect(addButton, &QPushButton::clicked, this, [this] { chooseFiles(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { confirmRemove(); });
    connect(openButton, &QPushButton::clicked, this, [this] { openChosen(); });
    connect(closeButton, &QPushButton::clicked, this, &DocumentAttachmentsView::reject);
    // textEdited reports typing and not setText(), so a note written into the field by refresh()
    // does not come back to the model.
    connect(noteField, &QLineEdit::textEdited, model, &DocumentAttachmentsModel::setNote);
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling || row < 0 || row >= model->attachments().size())
            return;
        model->choose(model->attachments()[row].id);
    });
    connect(model, &DocumentAttachmentsModel::changed, this, &DocumentAttachmentsView::refresh);
    applyLayoutDirection(this);
    refresh();
    fitToWindow(this);
}

// Brings the whole dialog in line with the model. It runs at every changed(), including once per
// typed character of the note, so parts that would be disturbed by rewriting are compared first.
void DocumentAttachmentsView::refresh() {
    kit::Texts &t = kit::Texts::shared();
    const QList<S::AttachmentView> &attachments = model->attachments();
    // Clearing the list and setting its row both emit currentRowChanged. While this is set the
    // handler ignores them; without it, a rebuild could choose another file and start a fetch.
    filling = true;
    // The rows are rebuilt only when the list itself changed.
    bool same = list->count() == attachments.size();
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->data(Qt::UserRole).toString() == attachments[i].id &&
               list->item(i)->data(Qt::UserRole + 1).toString() == attachments[i].fileName;
    if (!same) {
        list->clear();
        for (const S::AttachmentView &attachment : attachments) {
            auto *item = new QListWidgetItem(
                commandIcon(attachment.kind == S::AttachmentKind::pdf ? u"doc.richtext"_s : u"photo"_s),
                rowText(attachment));
            // The id and the file name are kept on the item for the comparison above at the next
            // refresh.
            item->setData(Qt::UserRole, attachment.id);
            item->setData(Qt::UserRole + 1, attachment.fileName);
            list->addItem(item);
        }
    }
    // Stays -1 when nothing is chosen, which also clears the list's current row.
    int chosenRow = -1;
    for (int i = 0; i < attachments.size(); ++i)
        if (model->chosen() == attachments[i].id)
            chosenRow = i;
    if (list->currentRow() != chosenRow)
        list->setCurrentRow(chosenRow);
    filling = false;

    const std::optional<S::AttachmentView> chosen = model->chosenAttachment();
    if (!attachments.isEmpty()) {
        // While the bytes are being fetched there is no file, so the preview shows the loading
        // text. Repeating the call with the same content costs no new decoding.
        preview->show(model->file(), chosen ? std::optional<S::AttachmentKind>(chosen->kind) : std::nullopt,
                      t(u"attachments.loading"));
        previewArea->setCurrentIndex(0);
    } else {
        placeholder->setText(!model->isLoaded() ? t(u"attachments.loading")
                             : model->mayChange ? t(u"attachments.dropHere")
                                                : t(u"attachments.none"));
        previewArea->setCurrentIndex(1);
    }
    addButton->setVisible(model->mayChange);
    addButton->setEnabled(!model->isBusy());
    noteField->setVisible(model->mayChange);
    // Writing the same text again would move the cursor to the end while the user types in the
    // middle.
    if (noteField->text() != model->note())
        noteField->setText(model->note());
    removeButton->setVisible(model->mayChange);
    removeButton->setEnabled(chosen.has_value() && !model->isBusy());
    // Depends on the bytes being there and not on the model being idle, so a fetched file can be
    // opened while another operation runs.
    openButton->setEnabled(model->file().has_value() && chosen.has_value());
    spinner->setVisible(model->isBusy());
    messageLine->setText(model->message());
}

void DocumentAttachmentsView::setTargeted(bool on) {
    targeted = on;
    dropFrame->setVisible(on);
}

QCoro::Task<void> DocumentAttachmentsView::chooseFiles() {
    if (!model->mayChange || model->isBusy())
        co_return;
    // The model is guarded rather than the dialog: the dialog may close while the panel is open,
    // and after the wait nothing of it is used.
    QPointer<DocumentAttachmentsModel> shown(model);
    const QStringList files = co_await askFiles();
    if (!shown || files.isEmpty())
        co_return;
    co_await shown->add(files);
}

QCoro::Task<void> DocumentAttachmentsView::confirmRemove() {
    const std::optional<S::AttachmentView> chosen = model->chosenAttachment();
    if (!chosen || !model->mayChange || model->isBusy())
        co_return;
    // The attachment asked about is the one removed, whatever is chosen by the time the user answers.
    const QString attachmentId = chosen->id;
    QPointer<DocumentAttachmentsModel> shown(model);
    kit::Texts &t = kit::Texts::shared();
    // Built before the await: g++ mishandles braced arguments inside it.
    const QString question = t(u"attachments.removeQuestion", {{u"name"_s, chosen->fileName}});
    const QString button = t(u"action.removeAttachment");
    const bool confirmed = co_await confirmDestructive(this, question, button);
    if (!shown || !confirmed)
        co_return;
    co_await shown->remove(attachmentId);
}

// The bytes in the model belong to the current choice, because a change of choice empties them
// first; name, kind and content therefore match.
void DocumentAttachmentsView::openChosen() {
    const std::optional<S::AttachmentView> chosen = model->chosenAttachment();
    if (!model->file() || !chosen)
        return;
    try {
        openAttachmentFile(*model->file(), chosen->fileName, chosen->kind);
    } catch (...) {
        // The sheet says nothing of a copy it could not write.
    }
}

// Escape, the window's close button and the Close button all arrive here, so the presenter's
// closing function serves each of them. Without one, the dialog closes in the ordinary way.
void DocumentAttachmentsView::reject() {
    if (closing)
        closing();
    else
        QDialog::reject();
}

void DocumentAttachmentsView::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for instance after being hidden; the list is loaded
    // the first time.
    if (started)
        return;
    started = true;
    model->load();
}

void DocumentAttachmentsView::dragEnterEvent(QDragEnterEvent *event) {
    if (!event->mimeData()->hasUrls())
        return;
    // The frame shows while files hover, even where the drop will be refused.
    setTargeted(true);
    // Accepted even for a document that may not change: Qt sends no leave event to a widget that
    // refused the enter, and the frame would stay visible. dragMoveEvent then gives the real
    // answer.
    event->acceptProposedAction();
}

void DocumentAttachmentsView::dragMoveEvent(QDragMoveEvent *event) {
    if (model->mayChange)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DocumentAttachmentsView::dragLeaveEvent(QDragLeaveEvent *event) {
    setTargeted(false);
    QDialog::dragLeaveEvent(event);
}

void DocumentAttachmentsView::dropEvent(QDropEvent *event) {
    // A drop ends the drag without a leave event, so the frame has to be hidden here.
    setTargeted(false);
    if (!model->mayChange) {
        event->ignore();
        return;
    }
    QStringList paths;
    // Addresses that are not local files, such as a picture dragged from a web page, are passed
    // over. If none remain, add() is not called and the note is kept.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    event->acceptProposedAction();
    if (!paths.isEmpty())
        model->add(paths);
}

// ---- the presenter ----

void presentAttachments(ScreenController *over, std::shared_ptr<kit::CompanyBooks> books,
                        kit::AttachedDocument kind, QString documentId, bool mayChange) {
    // A screen that already presents a sheet gets no second one.
    if (!books || !over || presentsSheet(over))
        return;
    // The model outlives its sheet while an operation still runs, so that closing stops no upload halfway.
    auto *model = new DocumentAttachmentsModel(std::move(books), kind, std::move(documentId), mayChange);
    // The closing function may run after the screen has gone, so it holds a guarded pointer to it.
    QPointer<QWidget> screen(over);
    auto *sheet = new DocumentAttachmentsView(over, model, [screen] { dismissAllSheets(screen); });
    // Deleted later and not at once, because the signal is emitted from inside the sheet's own
    // code.
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet] { sheet->deleteLater(); });
    // Closed or gone with its screen (a tab closed over it), the sheet lets its model go once it is idle.
    QObject::connect(sheet, &QObject::destroyed, model, [model] {
        // The model has no parent, so this handler is what frees it. With nothing running it can
        // go immediately.
        if (!model->isBusy()) {
            delete model;
            return;
        }
        // With an upload still running, the model waits for the changed() that finds it idle.
        // deleteLater is needed because that signal comes from within end(), which is still
        // executing on the model.
        QObject::connect(model, &DocumentAttachmentsModel::changed, model, [model] {
            if (!model->isBusy())
                model->deleteLater();
        });
    });
    // Returns at once; the sheet runs on in the event loop and is cleaned up by the connections
    // above.
    sheet->open();
}

} // namespace ui
