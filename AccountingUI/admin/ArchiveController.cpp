/*
 * Searches document attachments by day, type, account, number and text, and lists the hits page by
 * page next to a preview of the selected file. search() reads the filter fields, but replaces the
 * applied filter, the hits and the paging numbers only when an answer that still counts arrives;
 * loadOlder() then appends the next page under that same filter. Both ask through loads, which
 * drops overtaken answers. Previewing, opening and saving all get their bytes from fileData(),
 * which keeps the last file loaded.
 */
#include "AccountingUI/admin/ArchiveController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/admin/AttachmentFiles.h"
#include "AccountingUI/admin/AttachmentPreview.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/PagedList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// What one search brings back: the hits of one or more pages, the number of the last page read and
// the server's total.
struct Hits {
    QList<S::ArchivedAttachment> items;
    qint64 pages = 0;
    qint64 total = 0;
    std::exception_ptr later; // a page after the first failed
};

// The order is used in two other places: row() fills its cells by position, and resizeEvent adds
// up columns 0 to 4 as those up to the file's name. Moving or inserting a column means changing
// both.
QList<Grid::Column> archiveColumns() {
    return {{u"archive.date"_s, {}, Grid::Kind::code, 90},
            {u"archive.documentType"_s, {}, Grid::Kind::text, 130},
            {u"archive.number"_s, {}, Grid::Kind::code, 80},
            {u"archive.account"_s, {}, Grid::Kind::text, 190},
            {u"archive.file"_s, {}, Grid::Kind::text, 220},
            {u"archive.size"_s, {}, Grid::Kind::code, 80},
            {u"archive.addedBy"_s, {}, Grid::Kind::text, 120},
            {u"archive.addedAt"_s, {}, Grid::Kind::code, 130}};
}

QCoro::Task<std::optional<QString>> copyPanel(QPointer<QWidget> parent, QString suggested,
                                              QString extension) {
    // The extension "pdf" gives the filter "PDF (*.pdf)".
    const QString filter = extension.toUpper() + u" (*."_s + extension + u')';
    std::optional<QString> path = co_await askSaveFile(
        parent, [filter] { return filter; }, extension, suggested);
    co_return path;
}

// The same search read again reads on to the hit selected, as the paged lists do; a page after the first
// that fails ends the reading, its failure said beside the hits read so far.
QCoro::Task<Hits> readHits(QPointer<QObject> owner, std::shared_ptr<kit::CompanyBooks> open,
                           kit::AttachmentFilter wanted, std::optional<Grid::Spot> keep) {
    PageReads reads(kit::CompanyBooks::archivePageSize);
    Hits hits;
    std::function<QCoro::Task<S::AttachmentArchive>(qint64)> ask = [open, wanted](qint64 number) {
        return open->archive(wanted, number);
    };
    // Both reads and hits are captured by reference. That holds because they live in this
    // coroutine's frame and readSearch is awaited here, so the callback is not used after them.
    std::function<bool(S::AttachmentArchive, qint64)> take = [&reads, &hits](S::AttachmentArchive page,
                                                                             qint64 number) {
        reads.take(hits.items, std::move(page.items), number, page.total,
                   [](const S::ArchivedAttachment &hit) -> const QString & { return hit.attachment.id; });
        return true;
    };
    try {
        co_await reads.readSearch(owner, std::move(keep), std::move(ask), std::move(take));
    } catch (...) {
        // Page 0 means that not even the first page came, so there is nothing to show and the
        // failure goes to the caller. If page 3 fails, the hits of pages 1 and 2 are returned with
        // pages at 2 and the failure in later.
        if (reads.page == 0)
            throw;
        hits.later = std::current_exception();
    }
    hits.pages = reads.page;
    hits.total = reads.total;
    co_return hits;
}

} // namespace

// Each name serves three times: as the data of an entry in the type box, as the value put in the
// filter, and after "documentType." as the key of its text.
const QStringList &ArchiveController::documentTypes() {
    static const QStringList types = {u"purchaseInvoice"_s, u"purchaseReturn"_s, u"salesInvoice"_s,
                                      u"salesReturn"_s,     u"paymentVoucher"_s, u"receiptVoucher"_s,
                                      u"journal"_s,         u"stockIn"_s,        u"stockOut"_s,
                                      u"stockTransfer"_s,   u"stockCount"_s,     u"stockDisposal"_s};
    return types;
}

// books and filter must be declared before the fields in the class, because the fields are built
// from them and members are initialised in the order of declaration, not of this list. wanted is
// already moved from.
ArchiveController::ArchiveController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                     kit::AttachmentFilter wanted, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), filter(std::move(wanted)),
      fromField(new DateField(filter.from)), toField(new DateField(filter.to)), numberField(new QLineEdit),
      textField(new QLineEdit), account(new AccountField(books->accounts(), false)), type(new QComboBox),
      withRemoved(new QCheckBox), preview(new AttachmentPreview), count(new QLabel), grid(archiveColumns()) {
    QPointer<ArchiveController> self(this);
    askCopyPath = [self](QString suggested, QString extension) {
        return copyPanel(QPointer<QWidget>(self.data()), std::move(suggested), std::move(extension));
    };
    numberField->setText(filter.number);
    numberField->setPlaceholderText(t(u"archive.number"));
    numberField->setFixedWidth(90);
    textField->setText(filter.text);
    textField->setPlaceholderText(t(u"archive.search"));
    textField->setFixedWidth(200);
    // This entry carries no data, which search() reads as no restriction on the type.
    type->addItem(t(u"archive.allTypes"));
    for (const QString &each : documentTypes()) {
        // A type without a text of its own is listed under its plain name.
        type->addItem(t.find(u"documentType."_s + each).value_or(each), each);
        if (filter.documentType == each)
            type->setCurrentIndex(type->count() - 1);
    }
    withRemoved->setText(t(u"archive.withRemoved"));
    withRemoved->setChecked(filter.withRemoved);
    // activated and clicked answer to the user and not to setCurrentIndex or setChecked, so
    // filling the fields from the filter starts no search.
    connect(type, &QComboBox::activated, this, [this] { search(); });
    connect(withRemoved, &QCheckBox::clicked, this, [this] { search(); });
    connect(account, &QLineEdit::textEdited, account, &AccountField::suggest);
    // A click on a suggestion takes it, as Return does, and searches with it.
    account->onPick = [self] {
        if (!self)
            return;
        // commit throws when the typed account is refused. The reason then stands beside the field
        // and no search runs, so the list still matches the filter last applied.
        try {
            self->account->commit();
        } catch (...) {
            refuseBeside(self->account, std::current_exception());
            return;
        }
        self->search();
    };
    for (QWidget *field : filterFields())
        field->installEventFilter(this);
    count->setTextFormat(Qt::PlainText);
    // A refresh and the archive's copy keep the attachment selected, not the row at its number.
    grid.recordKey = [this](int row) {
        // The key is a view into found, not a copy; as_const keeps the index operator from
        // detaching the list. A row outside the list gets an empty key.
        return row >= 0 && row < found.size() ? QStringView(std::as_const(found)[row].attachment.id)
                                              : QStringView();
    };
    grid.keepsRecordsHeld = true;

    followListGrid(
        grid, this, [this] { openSelected(); },
        [this] {
            // With 50 of 120 hits listed the next page is fetched; with all 120 listed, or while a
            // call runs, nothing happens.
            if (found.size() < total && !isBusy)
                loadOlder();
        },
        [this] { previewSelected(); });

    auto *fromLabel = new QLabel(t(u"report.from"));
    auto *toLabel = new QLabel(t(u"report.to"));
    auto *accountLabel = new QLabel(t(u"archive.account"));
    for (QLabel *label : {fromLabel, toLabel, accountLabel})
        label->setForegroundRole(QPalette::PlaceholderText);
    QWidget *bar = flowRow({fromLabel, fromField, toLabel, toField, type, accountLabel, account,
                            account->nameLabel, numberField, textField, withRemoved});
    auto *holder = new QWidget;
    // Kept as a member because resizeEvent turns its direction.
    body = new QBoxLayout(QBoxLayout::LeftToRight, holder);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    body->addWidget(grid.scroll(), 1);
    // resizeEvent takes this width off the room left for the grid. The minimum heights count when
    // the preview stands under the grid.
    preview->setFixedWidth(440);
    preview->setMinimumHeight(420);
    grid.scroll()->setMinimumHeight(420);
    body->addWidget(preview);
    layOutWithMessage(this, {bar, holder}, message, {count});
}

// These fields get the event filter and are handed to filterBarKey. The type box and the check box
// are left out; they search through their own signals.
QList<QWidget *> ArchiveController::filterFields() const {
    return {fromField, toField, account, numberField, textField};
}

QString ArchiveController::screenTitle() const {
    return t(u"screen.archive");
}

ScreenController *ArchiveController::freshCopy() {
    // Built from the filter last applied, so days, number and text come from the last search. The
    // constructor does not fill the account field from the filter, so its content is carried over
    // separately.
    auto *copy = new ArchiveController(books, filter);
    copy->account->carryTyping(*account); // a refused code is not lost apart from its reason
    return copy;
}

CommandList ArchiveController::commands() {
    QPointer<ArchiveController> self(this);
    // Opening, saving and showing the document need a selected hit and no running call.
    const auto chosen = [self] { return self && !self->isBusy && self->selected().has_value(); };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = [self] { return self && !self->isBusy; };
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->searchAndFocus() : noWork(); };
    Command older{.id = u"older"_s, .icon = u"arrow.down.to.line"_s};
    older.isEnabled = [self] { return self && !self->isBusy && self->found.size() < self->total; };
    older.run = [self]() -> QCoro::Task<void> { return self ? self->loadOlder() : noWork(); };
    Command open{.id = u"openFile"_s, .icon = u"eye"_s, .key = u"o"_s, .flags = commandModifier};
    open.isEnabled = chosen;
    open.run = [self]() -> QCoro::Task<void> { return self ? self->openSelected() : noWork(); };
    Command save{
        .id = u"saveFile"_s, .icon = u"square.and.arrow.down"_s, .key = u"s"_s, .flags = commandModifier};
    save.isEnabled = chosen;
    save.run = [self]() -> QCoro::Task<void> { return self ? self->saveSelected() : noWork(); };
    Command document{.id = u"openDocument"_s, .icon = u"doc.text"_s, .key = functionKey(12)};
    document.isEnabled = chosen;
    document.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openSelectedDocument();
        return noWork();
    };
    const Command close = closeCommand(this);
    return {refresh, older, open, save, document, std::nullopt, close};
}

Grid::Row ArchiveController::row(const S::ArchivedAttachment &hit) const {
    // A date that cannot be read as an ISO day is shown just as it came.
    const std::optional<kit::Day> day = kit::Day::fromIso(hit.documentDate);
    QString accountText;
    if (hit.accountId) {
        // The English name is used only in the English interface and only when the hit has one;
        // otherwise accountName is taken, which may be missing too.
        const std::optional<QString> name =
            t.language() == kit::Language::en && hit.accountNameEn ? hit.accountNameEn : hit.accountName;
        // Joining only the parts that exist leaves no stray space: code 1201 without a name gives
        // "1201".
        QStringList parts;
        if (hit.accountCode)
            parts.append(*hit.accountCode);
        if (name)
            parts.append(*name);
        accountText = parts.join(u' ');
    }
    QString file = hit.attachment.fileName;
    if (hit.attachment.removedAt)
        file += u" - "_s + t(u"archive.removed");
    return {{day ? day->shown() : hit.documentDate,
             t.find(u"documentType."_s + hit.documentType).value_or(hit.documentType), hit.documentNumber,
             accountText, file, sizeText(hit.attachment.bytes), hit.attachment.addedBy,
             attachmentMoment(hit.attachment.addedAt)}};
}

// showFound changes found before the grid has its new rows, so a row number counts only if it lies
// in both lists.
std::optional<S::ArchivedAttachment> ArchiveController::selected() const {
    const int at = grid.selectedRow();
    if (at < 0 || at >= found.size() || at >= grid.rows.size())
        return std::nullopt;
    return found[at];
}

// Keeps found and the grid's rows parallel: row i of the grid shows found[i], so a hit that is
// skipped must be skipped in both.
void ArchiveController::showFound(QList<S::ArchivedAttachment> items, bool appended) {
    QList<S::ArchivedAttachment> fresh;
    QList<Grid::Row> rows;
    // A hit already listed (the server's order may shift between pages) is listed once.
    for (S::ArchivedAttachment &hit : items)
        if (!shownIds.contains(hit.attachment.id)) {
            // Entering the id at once also catches a hit that comes twice within the same page.
            // The row has to be made before the hit is moved away.
            shownIds.insert(hit.attachment.id);
            rows.append(row(hit));
            fresh.append(std::move(hit));
        }
    found.append(fresh);
    if (appended) {
        grid.append(std::move(rows));
    } else {
        grid.rows = std::move(rows);
        grid.reload();
        if (!found.isEmpty() && grid.selectedRow() < 0)
            grid.reveal(0);
        else
            preview->show(std::nullopt, std::nullopt, t(u"archive.nothing"));
    }
    // total is the server's number, so a count below it tells the user that more can be loaded.
    count->setText(t(u"archive.shown",
                     {{u"count"_s, QString::number(found.size())}, {u"total"_s, QString::number(total)}}));
}

// Gives true only when its hits are on screen; bad days, an answer that no longer counts or a
// destroyed screen give false.
QCoro::Task<bool> ArchiveController::search() {
    if (!checkDays(*this, {fromField, toField}))
        co_return false;
    kit::AttachmentFilter wanted(fromField->day(), toField->day());
    const QVariant chosenType = type->currentData();
    wanted.documentType = chosenType.isValid() ? std::optional<QString>(chosenType.toString()) : std::nullopt;
    // The field may still hold an account after its text was deleted, so an empty text lifts the
    // restriction whatever is held.
    wanted.accountId = !account->text().isEmpty() && account->account()
                           ? std::optional<QString>(account->account()->id)
                           : std::nullopt;
    wanted.number = numberField->text().trimmed();
    wanted.text = textField->text().trimmed();
    wanted.withRemoved = withRemoved->isChecked();

    // The newest search is the one shown: an answer to an earlier one is dropped when it comes.
    const quint64 mine = loads.newSearch();
    QPointer<ArchiveController> self(this);
    // Only a repeated search keeps its place in the list; with a changed filter the old spot means
    // nothing.
    const std::optional<Grid::Spot> keep = wanted == filter ? std::optional(grid.spotToKeep()) : std::nullopt;
    // Captures values and a guarded pointer, so the reading does not depend on the screen's
    // members while it waits.
    std::function<QCoro::Task<Hits>()> ask = [owner = QPointer<QObject>(this), open = books, wanted, keep] {
        return readHits(owner, open, wanted, keep);
    };
    std::optional<Hits> read = co_await loads.answerTo(mine, std::move(ask));
    if (!self || !read)
        co_return false;
    if (read->later)
        loads.report(read->later);
    // The state changes only from here on, and all together. A search that brought nothing leaves
    // the old hits with their own filter and page number, so loadOlder still continues the right
    // list.
    filter = std::move(wanted);
    found.clear();
    shownIds.clear();
    // May be more than 1, since a repeated search reads on to the hit that was selected.
    pagesReceived = read->pages;
    total = read->total;
    showFound(std::move(read->items), false);
    co_return true;
}

QCoro::Task<void> ArchiveController::loadOlder() {
    if (found.size() >= total || isBusy)
        co_return;
    // Uses the number of the current search instead of starting a new one, so a search begun in
    // the meantime makes this page obsolete.
    const quint64 mine = loads.search();
    // The page after those received, whatever was dropped from them as already shown.
    const qint64 next = pagesReceived + 1;
    QPointer<ArchiveController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // Asks with the applied filter, not with the fields, which the user may have edited since;
    // otherwise the list would mix hits of two searches.
    std::function<QCoro::Task<S::AttachmentArchive>()> ask = [open, shown = filter, next] {
        return open->archive(shown, next);
    };
    std::optional<S::AttachmentArchive> page = co_await loads.answerTo(mine, std::move(ask));
    if (!self || !page)
        co_return;
    pagesReceived = next;
    total = page->total;
    // An empty page ends the paging, whatever total the server gave.
    if (page->items.isEmpty())
        total = found.size();
    showFound(std::move(page->items), true);
}

// Holds one file, known by its attachment's id: previewing a hit and then saving it loads the
// bytes once, and choosing another replaces them.
QCoro::Task<QByteArray> ArchiveController::fileData(S::AttachmentView attachment) {
    if (shownFile && shownFile->first == attachment.id)
        co_return QByteArray(shownFile->second);
    QPointer<ArchiveController> self(this);
    QByteArray bytes = co_await books->archivedAttachment(attachment.id);
    // Without the screen nothing can be kept, but the caller still gets its bytes.
    if (self)
        shownFile = std::pair<QString, QByteArray>(attachment.id, bytes);
    co_return bytes;
}

QCoro::Task<void> ArchiveController::previewSelected() {
    const std::optional<S::ArchivedAttachment> hit = selected();
    if (!hit)
        co_return;
    const QString id = hit->attachment.id;
    // Bytes already held are shown without the loading text in between.
    if (!shownFile || shownFile->first != id)
        preview->show(std::nullopt, std::nullopt, t(u"attachments.loading"));
    QPointer<ArchiveController> self(this);
    QByteArray bytes;
    try {
        bytes = co_await fileData(hit->attachment);
    } catch (...) {
        if (self)
            show(std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    // The selection may have moved during the wait. If A is still loading when B is chosen, A's
    // bytes are not shown when they come; the call made for B shows B.
    const std::optional<S::ArchivedAttachment> now = selected();
    if (now && now->attachment.id == id)
        preview->show(bytes, hit->attachment.kind, QString());
}

QCoro::Task<void> ArchiveController::openSelected() {
    const std::optional<S::ArchivedAttachment> hit = selected();
    if (!hit || isBusy)
        co_return;
    // Copied, so the file opened is the one selected at the time of the command, even if the list
    // is replaced meanwhile.
    const S::AttachmentView attachment = hit->attachment;
    std::function<QCoro::Task<void>()> job = [this, attachment] { return openCopy(attachment); };
    co_await loads.run(std::move(job));
}

QCoro::Task<void> ArchiveController::openCopy(S::AttachmentView attachment) {
    QPointer<ArchiveController> self(this);
    const QByteArray bytes = co_await fileData(attachment);
    // Opens nothing once the screen has gone during the download.
    if (self)
        openAttachmentFile(bytes, attachment.fileName, attachment.kind);
}

QCoro::Task<void> ArchiveController::writeCopy(QString path, S::AttachmentView attachment) {
    // Loaded before the file is opened, so a failed download leaves nothing on disk.
    const QByteArray bytes = co_await fileData(attachment);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure at any of
    // the three steps leaves an existing file at the path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw kit::ServerError(u"client.fileNotSaved"_s);
}

QCoro::Task<void> ArchiveController::saveSelected() {
    const std::optional<S::ArchivedAttachment> hit = selected();
    if (!hit || isBusy)
        co_return;
    QPointer<ArchiveController> self(this);
    // The same plain name an opened copy gets, never a path or type the server stored.
    const S::AttachmentView attachment = hit->attachment;
    const QString suggested = plainName(attachment.fileName, attachment.kind);
    const QString extension = kindExtension(attachment.kind);
    const std::optional<QString> path = co_await askCopyPath(suggested, extension);
    // isBusy is tested a second time because another call may have started while the panel was
    // open.
    if (!self || !path || isBusy)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, target = *path, attachment] {
        return writeCopy(target, attachment);
    };
    co_await loads.run(std::move(job));
}

void ArchiveController::openSelectedDocument() {
    if (const std::optional<S::ArchivedAttachment> hit = selected(); hit && app)
        app->showDocument(hit->documentType, hit->documentId);
}

// For refresh and the keys of the filter bar. The boxes and a picked suggestion call search()
// directly, so this focus handling does not apply to them.
QCoro::Task<void> ArchiveController::searchAndFocus() {
    return loads.focusAfter([this] { return search(); });
}

void ArchiveController::resizeEvent(QResizeEvent *event) {
    ScreenController::resizeEvent(event);
    // Beside a grid narrower than its columns up to the file's name, the preview goes under it. The columns'
    // own widths: the grid spreads the room it has over them.
    double upToName = 0;
    // With the widths above this is 90 + 130 + 80 + 190 + 220 = 710.
    for (int column = 0; column <= 4; ++column)
        upToName += grid.columns().at(column).width;
    // With a scroll bar of 16, a width of 1300 leaves 1300 - 24 - 8 - 440 - 16 = 812, enough for
    // 710, so the preview stays beside the grid. A width of 1100 leaves 612, and it goes below.
    const int room = width() - 24 - body->spacing() - preview->width() -
                     grid.table()->verticalScrollBar()->sizeHint().width();
    const auto wanted = room < upToName ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Set only when it differs, so resizing on one side of the limit does not rearrange the
    // layout.
    if (body->direction() != wanted)
        body->setDirection(wanted);
}

void ArchiveController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    loads.firstShown([this] { search(); });
}

// Gives false only when the typed account is refused. True also covers an unchanged field, for
// which no search is sent.
bool ArchiveController::takeAccount() {
    const QString typed = account->text().trimmed();
    const std::optional<S::AccountInfo> &held = account->account();
    const std::optional<Choice> offered = account->popup->chosen();
    // With 1201 held, typing 1201 again changes nothing unless a suggestion with another id is
    // chosen. With nothing held, only an empty field is unchanged; emptying the field while 1201
    // is held goes on to commit.
    const bool same = held ? typed == held->code && (!offered || offered->id == held->id) : typed.isEmpty();
    if (same) {
        if (account->isRefused())
            account->setAccount(held); // the applied account's name back in place of the reason
        account->popup->hide();
        return true;
    }
    try {
        account->commit();
    } catch (...) {
        refuseBeside(account, std::current_exception());
        return false;
    }
    // Takes away the reason of an earlier refusal, now that the account has been accepted.
    clearMessage();
    search();
    return true;
}

bool ArchiveController::eventFilter(QObject *watched, QEvent *event) {
    // An account left by a click elsewhere is taken as Tab takes it: the list closes, the name follows.
    if (watched == account && event->type() == QEvent::FocusOut) {
        // Only a mouse click counts here. Tab is dealt with as a key press below, and focus lost
        // for another reason, such as switching windows, applies nothing.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            takeAccount();
    }
    if (event->type() != QEvent::KeyPress)
        return ScreenController::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // The account field gets the first say on a key; one it uses goes no further.
    if (watched == account && account->doCommand(key))
        return true;
    // Tab takes the typed account and applies it, as a click on its suggestion does; a refused one keeps
    // the focus.
    if (watched == account && (key == Qt::Key_Tab || key == Qt::Key_Backtab) && !takeAccount())
        return true;
    const QList<QWidget *> fields = filterFields();
    auto *field = qobject_cast<QWidget *>(watched);
    if (!fields.contains(field))
        return ScreenController::eventFilter(watched, event);
    // The account is committed before filterBarKey can start the search, so that search already
    // reads the new one. A refused account ends the key here, without a search.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == account && !account->text().isEmpty()) {
        try {
            account->commit();
            clearMessage();
        } catch (...) {
            refuseBeside(account, std::current_exception());
            return true;
        }
    }
    if (filterBarKey(*this, fields, field, key, [this] { searchAndFocus(); }))
        return true;
    return ScreenController::eventFilter(watched, event);
}

} // namespace ui
