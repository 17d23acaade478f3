/*
 * Gives the screens their busy runs, their message line and their ways to preview, print, export
 * and import. Work passes through runBusy, which raises isBusy, awaits the job and then shows its
 * failure or the words it left to say; runBusyForSheet waits for its turn instead and throws the
 * failure back to its caller. Print dialogs, file panels and import sheets first pass
 * untilAskable, which holds them for as long as the host holds questions. A screen can be deleted
 * during a wait, so the coroutines keep QPointers and test them before they go on.
 */
#include "AccountingUI/framework/Screen.h"

#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/people/PeopleRecords.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/DialogFit.h"
#include "AccountingUI/framework/Documents.h"
#include "AccountingUI/framework/FilePanel.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/LeavingAll.h"
#include "AccountingUI/framework/NextSignal.h"
#include "AccountingUI/framework/NothingFurther.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/framework/keys/KeysComeBack.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

using namespace Qt::Literals::StringLiterals;

namespace ui {

void ScreenHost::openItemList() {
    QApplication::beep();
}

void ScreenHost::openItemMovement(const QString &) {
    QApplication::beep();
}

void ScreenHost::openLabels(const QList<LabelSheetLine> &) {
    QApplication::beep();
}

void ScreenHost::openRecipe(const Components::Schemas::ItemView &) {
    QApplication::beep();
}

void ScreenHost::openOffers(const QString &) {
    QApplication::beep();
}

void ScreenHost::openSalesInvoice(const kit::InvoiceDraft &) {
    QApplication::beep();
}

void ScreenHost::openStockVoucher(const kit::StockDraft &) {
    QApplication::beep();
}

// Ends without suspending, so a caller that awaits it goes on at once.
QCoro::Task<void> ScreenHost::openSale(QString) {
    QApplication::beep();
    co_return;
}

void ScreenHost::openInvoiceList(Components::Schemas::InvoiceKind, bool, bool) {
    QApplication::beep();
}

void ScreenHost::openCustomerPrices(const Components::Schemas::AccountInfo &) {
    QApplication::beep();
}

// Handed on instead of beeping here, so whatever openOrder does with an order also happens to a
// quotation.
void ScreenHost::openQuotation(const kit::OrderDraft &draft) {
    openOrder(draft);
}

void ScreenHost::openOrder(const kit::OrderDraft &) {
    QApplication::beep();
}

void ScreenHost::openOrderList(Components::Schemas::OrderKind, bool) {
    QApplication::beep();
}

namespace {

// Wraps bytes already in hand as a task, because print and exportFile take a function that
// produces them.
QCoro::Task<QByteArray> sameBytes(QByteArray bytes) {
    co_return bytes;
}

} // namespace

// There is no default label, so a compiler can warn when a new file type is not handled; until it
// is, such a type would be named csv.
QString extension(FileType type) {
    switch (type) {
    case FileType::pdf:
        return u"pdf"_s;
    case FileType::spreadsheet:
        return u"xlsx"_s;
    case FileType::csv:
        break;
    }
    return u"csv"_s;
}

QString nameFilter(FileType type) {
    switch (type) {
    case FileType::pdf:
        return u"PDF (*.pdf)"_s;
    case FileType::spreadsheet:
        return u"Excel (*.xlsx)"_s;
    case FileType::csv:
        break;
    }
    return u"CSV (*.csv)"_s;
}

// Parameters and letter case do not count: "Text/CSV; charset=utf-8" is read as text/csv. A type
// outside these three gives none, which writeServedJob turns into an error.
std::optional<FileType> servedType(const QString &contentType) {
    const QString type = contentType.section(u';', 0, 0).trimmed().toLower();
    if (type == u"application/pdf")
        return FileType::pdf;
    if (type == u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")
        return FileType::spreadsheet;
    if (type == u"text/csv")
        return FileType::csv;
    return std::nullopt;
}

// Makes a name that can be saved out of any text. For a PDF, ".Sales: 5/2024.PDF" first becomes
// ".Sales_ 5_2024.PDF", then loses its ending and its leading dot, and comes out as "Sales_
// 5_2024.pdf".
QString safeFileName(const QString &wanted, FileType type) {
    QString base;
    for (QChar c : wanted) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control || c == u'*' ||
            c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            base.append(u'_');
        else
            base.append(c);
    }
    // An ending already there is taken off whatever its case, so "Report.PDF" becomes "Report.pdf"
    // and not "Report.PDF.pdf".
    const QString suffix = u'.' + extension(type);
    if (base.endsWith(suffix, Qt::CaseInsensitive))
        base.chop(suffix.size());
    while (base.startsWith(u'.') || base.startsWith(u' '))
        base.remove(0, 1);
    base = base.trimmed();
    // File systems take 255 bytes for a name, extension included. Cut between characters as the user sees
    // them, so that no code point is split and no mark loses its letter.
    constexpr qsizetype nameBytes = 255;
    // ".pdf" leaves 251 bytes and ".xlsx" 250. The limit counts UTF-8 bytes, not characters: of
    // letters that take two bytes each, 125 fit before ".pdf".
    const qsizetype room = nameBytes - suffix.toUtf8().size();
    if (base.toUtf8().size() > room) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, base);
        qsizetype cut = 0;
        qsizetype bytes = 0;
        // `cut` moves on only after a whole character has fitted, so when the loop breaks it still
        // marks the end of the last one that did. At the end of the text toNextBoundary returns
        // -1, which ends the loop.
        for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
            bytes += QStringView(base).sliced(cut, end - cut).toUtf8().size();
            if (bytes > room)
                break;
            cut = end;
        }
        base = base.left(cut).trimmed();
    }
    // Reached by a text of nothing but dots and spaces, or by one that was only the extension:
    // ".pdf" becomes "file.pdf".
    if (base.isEmpty())
        base = u"file"_s;
    return base + suffix;
}

// A page whose shorter side has at least 400 points gets the default plan unless `exact` asks for
// its own size. A4, 595 by 842, is such a page; one of 200 by 100 is printed at its own size, as
// landscape. A square page counts as portrait.
PrintPlan planPrint(QSizeF page, bool exact) {
    if (!exact && std::min(page.width(), page.height()) >= 400)
        return {};
    return {true, page, page.width() > page.height() ? QPageLayout::Landscape : QPageLayout::Portrait};
}

ScreenController::ScreenController(QWidget *parent)
    : QWidget(parent), t(kit::Texts::shared()), message(new MessageLine(this)) {
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    // Ignored across, so a long message wraps within the page instead of widening it.
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    clearMessage();
    // Both ways of asking for a path are held as functions, so others can be put in their place;
    // exportFile and askImportFile call whatever is set.
    askSavePath = [this](FileType type, QString suggested) { return savePanel(type, std::move(suggested)); };
    askImportPath = [this] { return openPanel(); };
    InputGate::serve();
    keysComeBackAfterModals(this);
}

CommandList ScreenController::commands() {
    return {};
}
QString ScreenController::screenTitle() const {
    return {};
}
bool ScreenController::hasUnsavedChanges() const {
    return false;
}
QString ScreenController::unsavedQuestion() const {
    return t(u"screen.unsaved");
}
QCoro::Task<bool> ScreenController::mayLeave() {
    co_return true;
}

namespace {

// The questions agreed to while several screens are being left, shared by the nested LeavingAll
// objects and forgotten when the outermost one ends. It is separate from
// ScreenController::Leaving, which counts for a single screen.
struct Leaving {
    int depth = 0;
    QStringList agreed;
};

Leaving &leaving() {
    static Leaving state;
    return state;
}

} // namespace

LeavingAll::LeavingAll() {
    ++leaving().depth;
}

LeavingAll::~LeavingAll() {
    if (--leaving().depth == 0)
        leaving().agreed.clear();
}

// Questions are told apart by their text alone, so two screens that ask in the same words share
// one answer. Outside a LeavingAll nothing is agreed, and agree records nothing.
bool LeavingAll::agreed(const QString &question) {
    return leaving().depth > 0 && leaving().agreed.contains(question);
}

void LeavingAll::agree(const QString &question) {
    if (leaving().depth > 0 && !leaving().agreed.contains(question))
        leaving().agreed.append(question);
}

// Writes a failure to the line, or clears the line for a null error. What was known of the earlier
// message is set anew here, and shownText keeps the line as this method left it: sayAfter,
// gaveWay, showFailureOf and runBusy compare against it to see whether something else has written
// there since.
void ScreenController::show(const std::exception_ptr &error, QWidget *field) {
    // What the job left to say follows an empty line, and goes with a failure.
    QList<Wording> done = std::exchange(doneWords, {});
    // A value refused in a field with a label for reasons (an account's, a store's, a journal's date) is
    // said beside it, where the user is: the line at the page's foot, which would take the page away from
    // the field, says nothing of it.
    if (error && sayBeside(field, error)) {
        // The words left to say were taken out above, so this inner call only clears the line.
        // saidBeside is set after it, because the call resets it to null.
        show(nullptr);
        saidBeside = field;
        return;
    }
    saidBeside = nullptr;
    lineAbout = error ? field : nullptr;
    showErrorText(message, error);
    setTone(message, Tone::warning);
    message->reveal(field);
    shownFailure = error;
    saidAfter.clear();
    shownText = message->text();
    carried = false;
    if (!error) {
        // Said only now that saidAfter is cleared and shownText is set: sayAfter adds to the one
        // and compares with the other.
        doneWords = std::move(done);
        sayDoneWords();
    }
}

void ScreenController::sayDoneWords() {
    for (Wording &each : std::exchange(doneWords, {}))
        sayAfter(std::move(each));
}

void ScreenController::sayAfter(Wording wording) {
    // Beside the field, where the user reads the reason it follows.
    if (Beside *beside = saidBeside ? Beside::of(saidBeside) : nullptr;
        beside && beside->refusal() && message->text().isEmpty()) {
        beside->sayAfter(std::move(wording));
        return;
    }
    const QString before = message->text();
    QString said = wording();
    // The wording is plain text; on a rich text line a "<" in it would be read as markup.
    if (message->textFormat() == Qt::RichText)
        said = said.toHtmlEscaped();
    message->setText(before.isEmpty() ? said : before + u' ' + said);
    // Said after another text than the one shown, it goes with that text, and is not carried.
    if (before != shownText)
        return;
    // The function is kept and not its text, so that showFailureOf can have it worded again on
    // another screen.
    saidAfter.append(std::move(wording));
    shownText = message->text();
}

// Takes the user to the field the server refused, if refusedField finds one that can be seen and
// used; any other failure is only shown. An exception_ptr can be looked into only by throwing it
// again, and an exception that is no ServerError leaves the field null.
void ScreenController::refuse(const std::exception_ptr &error) {
    QLineEdit *field = nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const kit::ServerError &refusal) {
        field = refusedField(refusal);
    } catch (...) {
    }
    // A card's fields take no typing only while its save is on its way: the refusal ends that.
    if (!field || !field->isVisible() || !field->isEnabled() || (field->isReadOnly() && !isBusy)) {
        show(error);
        return;
    }
    // The focus first: the field being left takes its text on the way, before the reason stands.
    focusRefused(field);
    show(error, field);
}

void ScreenController::report(const std::exception_ptr &error, QWidget *field) {
    show(error, field);
    QApplication::beep();
}

// Withdraws the reason given for this field, beside it or on the line. The line is cleared only
// while it is about this field and still reads as show left it, so a message written there by
// something else stays.
void ScreenController::gaveWay(QWidget *field) {
    if (!field)
        return;
    if (Beside *beside = Beside::of(field))
        beside->withdraw();
    if (lineAbout == field && message->text() == shownText)
        show(nullptr);
}

void ScreenController::focusRefused(QLineEdit *field) {
    focusInView(field, Qt::OtherFocusReason);
    field->selectAll();
}

// The grids are paired by their place in keptGrids, so both screens have to list them in the same
// order. Grids without a partner are left alone.
void ScreenController::takeSpotsOf(ScreenController &other) {
    const QList<Grid *> mine = keptGrids();
    const QList<Grid *> theirs = other.keptGrids();
    for (qsizetype i = 0; i < mine.size() && i < theirs.size(); ++i)
        mine[i]->takeSpot(theirs[i]->spot());
}

void ScreenController::showFailureOf(const ScreenController &other) {
    // A line written since with another text says something else, which is not carried.
    if ((!other.shownFailure && other.saidAfter.isEmpty()) || other.message->text() != other.shownText)
        return;
    // A null failure is passed on as well: the line is then cleared, and only the words said after
    // it are repeated.
    show(other.shownFailure);
    for (const Wording &each : other.saidAfter)
        sayAfter(each);
    // Set last, because show resets it. runBusy reads it to leave a carried message standing after
    // a job that succeeded.
    carried = true;
}

void ScreenController::clearMessage() {
    show(nullptr);
}

void ScreenController::cancelOperation() {
    if (app)
        app->goBack();
}

void ScreenController::keyPressEvent(QKeyEvent *event) {
    // Only a plain Escape goes back; with a modifier held the key is passed on to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancelOperation();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScreenController::changed() {
    if (onChange)
        onChange();
}

// True only when the job ran to its end without throwing. A busy screen, a failed job and a screen
// deleted meanwhile all answer false, so a caller may take true as leave for its next step, as
// saveAndReload does.
QCoro::Task<bool> ScreenController::runBusy(std::function<QCoro::Task<void>()> job, WhileBusy given) {
    if (isBusy)
        co_return false;
    QPointer<ScreenController> self(this);
    // What the user gives while the job runs meets the screen as the job's answer leaves it, as it would
    // given a moment later; a job that failed leaves its reason in view and refuses what was given.
    InputGate::Wait waiting =
        InputGate::wait(this, given == WhileBusy::kept ? InputGate::Why::job : InputGate::Why::save);
    setBusy(true);
    changed();
    // Held until the screen is known to exist still: the failure is shown on members of this
    // object, which the job may have outlived.
    std::exception_ptr failure;
    try {
        co_await job();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    // A job the copy ran as it opened leaves a refusal carried over on the line.
    if (failure)
        refuse(failure);
    else if (!carried || message->text() != shownText)
        show(nullptr);
    else
        sayDoneWords();
    if (failure)
        QApplication::beep();
    // Lowered only after refuse, which accepts a read-only field as long as isBusy holds. This
    // also emits jobEnded, so what waits in untilIdle can go on from here.
    setBusy(false);
    // A step that found nothing further leaves the screen as it was, and a refused save leaves the draft to be
    // typed on: what was given meanwhile goes on to it, as given a moment later; after any other failed job
    // it would meet a screen the job did not bring.
    if (failure && given == WhileBusy::kept && !isNothingFurther(failure))
        waiting.fail();
    else
        waiting.end();
    // Told once the wait has ended, the shell shows the commands as they now are (ShownCommands.h).
    if (self)
        changed();
    co_return !failure;
}

// For a sheet that needs its screen's busy run: it waits for a running job instead of giving up,
// and the failure goes back to the sheet and not to the screen's message line.
QCoro::Task<void> ScreenController::runBusyForSheet(std::function<QCoro::Task<void>()> job) {
    QPointer<ScreenController> self(this);
    // untilIdle tests isBusy again each time it wakes, so when two sheets wait, the second also
    // waits out the first one's job.
    co_await untilIdle(self);
    if (!self)
        co_return;
    setBusy(true);
    changed();
    std::exception_ptr failure;
    try {
        co_await job();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    changed();
    // Thrown only after isBusy is lowered; otherwise a failed job would leave the screen busy for
    // good.
    if (failure)
        std::rethrow_exception(failure);
}

// onBusyChange is called only when the state really turns, and jobEnded is emitted only on the way
// from busy to idle. Both come after the new value is stored, so those they reach read the current
// state.
void ScreenController::setBusy(bool busy) {
    const bool ended = isBusy && !busy;
    const bool turned = isBusy != busy;
    isBusy = busy;
    if (turned)
        onBusyChange();
    if (ended)
        Q_EMIT jobEnded();
}

// With `orHeld` the wait also ends when the running job is itself held up by a question, which may
// last as long as the host's lock. Either signal wakes the loop, so the condition is tested again
// each time.
QCoro::Task<void> ScreenController::untilIdle(QPointer<ScreenController> screen, bool orHeld) {
    while (screen && screen->isBusy && !(orHeld && screen->holdsQuestion()))
        co_await nextSignal(screen.data(), &ScreenController::jobEnded, &ScreenController::questionHeld);
}

// Counted and not flagged, so that when two leavings overlap, the end of one does not end the
// other.
ScreenController::Leaving::Leaving(ScreenController *screen) : screen(screen) {
    if (screen)
        ++screen->leaving;
}

ScreenController::Leaving::~Leaving() {
    if (screen)
        --screen->leaving;
}

ScreenController::Errand::Errand(ScreenController *runner) : screen(runner) {
    if (runner)
        ++runner->errands;
}

ScreenController::Errand::~Errand() {
    // The cast gives null once the runner is gone, and also while only its base classes are left
    // in destruction, when the count no longer exists. errandsEnded is emitted for the last errand
    // only.
    auto *runner = qobject_cast<ScreenController *>(screen.data());
    if (runner && --runner->errands == 0)
        Q_EMIT runner->errandsEnded();
}

// Returns true without waiting when there is no screen, no host, or a host that holds nothing
// back, so a sheet over a plain window opens at once. False means one thing: the screen was
// deleted during the wait. A host that goes meanwhile ends the wait with true.
QCoro::Task<bool> ScreenController::untilAskable(QPointer<ScreenController> screen) {
    if (!screen || !screen->app || !screen->app->holdsQuestions(screen))
        co_return true;
    const Errand waiting(screen);
    // Raised before the signal goes out, because the waiters it wakes in untilIdle test the state
    // again straight away.
    ++screen->heldQuestions;
    Q_EMIT screen->questionHeld();
    while (screen && screen->app && screen->app->holdsQuestions(screen))
        co_await nextSignalOrGone(screen.data(), screen->app.data(), &ScreenHost::lockChanged);
    if (!screen)
        co_return false;
    --screen->heldQuestions;
    co_return true;
}

// The nearest screen, starting with the widget itself. Null for a null widget or one outside a
// screen, which untilAskable takes as free to ask.
ScreenController *screenOf(QWidget *widget) {
    for (QWidget *each = widget; each; each = each->parentWidget())
        if (auto *screen = qobject_cast<ScreenController *>(each))
            return screen;
    return nullptr;
}

namespace {

QCoro::Task<void> openOnceAskable(QPointer<QDialog> sheet) {
    const bool askable = co_await ScreenController::untilAskable(screenOf(sheet->parentWidget()));
    // The base class's open is named outright, so that an override of open which comes here would
    // not end up calling itself. If the screen went during the wait, the sheet stays unopened.
    if (sheet && askable)
        sheet->QDialog::open();
}

} // namespace

void openWhenAskable(QDialog *sheet) {
    if (sheet)
        openOnceAskable(sheet);
}

QCoro::Task<void> ScreenController::preview(Produce produce) {
    // Built apart: g++ 12 mishandles a capturing lambda inside a co_await expression.
    std::function<QCoro::Task<void>()> job = [this, produce] { return previewJob(produce); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> ScreenController::previewJob(Produce produce) {
    if (!app)
        co_return;
    QPointer<ScreenController> self(this);
    QByteArray bytes = co_await produce();
    // The user may have begun to leave while the bytes were on their way; a preview pushed now
    // would come up over the place they went to.
    if (!self || !app || isLeaving())
        co_return;
    app->push(new PreviewController(std::move(bytes), openerTitle(this), false));
}

QCoro::Task<void> ScreenController::print(Produce produce, bool exact) {
    std::function<QCoro::Task<void>()> job = [this, produce, exact] { return printJob(produce, exact); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> ScreenController::printJob(Produce produce, bool exact) {
    QPointer<ScreenController> self(this);
    const QByteArray bytes = co_await produce();
    // The dialog waits for the unlock like every question: none prints behind the lock view.
    const bool askable = co_await untilAskable(self);
    if (!self || !askable || isLeaving() || !window()->isVisible())
        co_return;
    const DocumentsModule &module = documents();
    // Owns the document until the dialog takes it, so an error thrown in between frees the
    // document too.
    auto owner = std::make_unique<QObject>();
    QPdfDocument *document = module.readPdf(bytes, owner.get());
    // Printing what is no PDF would print nothing and look like success.
    if (module.pageCount(document) < 1)
        throw kit::ServerError(QStringLiteral("client.notPdf"));
    const PrintPlan plan = planPrint(module.pagePointSize(document, 0), exact);
    // The job ends with the dialog up; printing belongs to the dialog, which takes the document.
    askToPrint(this, document, plan.pageSized, plan.paper, plan.orientation);
}

QCoro::Task<void> ScreenController::exportFile(FileType type, bool open, std::optional<QString> name,
                                               Produce produce) {
    QPointer<ScreenController> self(this);
    const QString suggested = safeFileName(name.value_or(screenTitle()), type);
    // The path is asked for before anything is produced, so cancelling costs no request, and the
    // screen is not busy while the panel is up.
    std::optional<QString> chosen = co_await askSavePath(type, suggested);
    if (!self || !chosen)
        co_return;
    // When the file is to be opened, "report" becomes "report.pdf" and "report.txt" becomes
    // "report.txt.pdf"; otherwise the chosen name is kept as it is.
    QString path = *chosen;
    // A file opened in its default application ends in its kind's extension and no other.
    if (open && QFileInfo(path).suffix().compare(extension(type), Qt::CaseInsensitive) != 0)
        path += u'.' + extension(type);
    std::function<QCoro::Task<void>()> job = [this, path, open, produce] {
        return writeJob(path, open, produce);
    };
    co_await runBusy(std::move(job));
}

// What kind of file comes is known only from the reply. `proposed` serves the panel and its
// suggested name, and writeServedJob settles the final extension.
QCoro::Task<void> ScreenController::exportServed(FileType proposed, bool open, std::optional<QString> name,
                                                 TypedProduce produce) {
    QPointer<ScreenController> self(this);
    const QString suggested = safeFileName(name.value_or(screenTitle()), proposed);
    std::optional<QString> chosen = co_await askSavePath(proposed, suggested);
    if (!self || !chosen)
        co_return;
    const QString path = *chosen;
    std::function<QCoro::Task<void>()> job = [this, path, open, produce] {
        return writeServedJob(path, open, produce);
    };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> ScreenController::writeServedJob(QString path, bool open, TypedProduce produce) {
    const kit::TypedFile file = co_await produce();
    const std::optional<FileType> type = servedType(file.contentType);
    if (!type)
        throw kit::ServerError(QStringLiteral("client.fileNotSaved")); // nothing the program could open
    // The name ends in the served type's extension: the chosen one is replaced, never kept beside it.
    QFileInfo chosen(path);
    QString written = path;
    if (chosen.suffix().compare(extension(*type), Qt::CaseInsensitive) != 0) {
        // Only the three known extensions are replaced. Served a PDF, "stock.csv" becomes
        // "stock.pdf", while "stock.v2" becomes "stock.v2.pdf", since "v2" may be part of the
        // name.
        const QString known = chosen.suffix().toLower();
        if (known == u"pdf" || known == u"xlsx" || known == u"csv")
            written.chop(known.size() + 1);
        written += u'.' + extension(*type);
    }
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
    // leaves a file already under that name untouched.
    QSaveFile saved(written);
    if (!saved.open(QIODevice::WriteOnly) || saved.write(file.bytes) != file.bytes.size() || !saved.commit())
        throw kit::ServerError(QStringLiteral("client.fileNotSaved"));
    if (open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(written));
}

// The bytes are produced before the file is opened, so a failed request never touches the disk.
QCoro::Task<void> ScreenController::writeJob(QString path, bool open, Produce produce) {
    const QByteArray bytes = co_await produce();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw kit::ServerError(QStringLiteral("client.fileNotSaved"));
    if (open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

namespace {

// The folder of the file last saved in this session: the next panel opens there.
QString &lastSavedFolder() {
    static QString folder;
    return folder;
}

// Opens the panel window-modal and answers the files it was confirmed with.
QCoro::Task<QStringList> chosenFiles(QPointer<QFileDialog> dialog) {
    const QString &saved = lastSavedFolder();
    // The remembered folder may have been deleted or unmounted since, so it is checked each time,
    // with the documents folder in its place.
    dialog->setDirectory(!saved.isEmpty() && QFileInfo(saved).isDir()
                             ? saved
                             : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->setWindowModality(Qt::WindowModal);
    readRightToLeft(dialog);
    dialog->open();
    keepFitted(dialog);
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return QStringList();
    // Not deleted outright: this code resumes from the dialog's own finished signal, and the
    // selected files are still read below.
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return QStringList();
    const QStringList files = dialog->selectedFiles();
    // Only a save moves the remembered folder; opening a file from elsewhere leaves it as it was.
    if (dialog->acceptMode() == QFileDialog::AcceptSave && !files.isEmpty())
        lastSavedFolder() = QFileInfo(files.front()).absolutePath();
    co_return files;
}

// A panel a job opens waits for the unlock like every question, and is made only then, in the language in
// force, over the window of the widget it is asked over; none chosen when that widget went meanwhile. A
// language switch asked while it is up waits for it, as for anything hung off the window.
QCoro::Task<QStringList> panelFiles(QPointer<QWidget> over, PanelFilter filter, QFileDialog::AcceptMode mode,
                                    QFileDialog::FileMode files, QString suffix, QString suggested) {
    // Noted before the wait: afterwards a null `over` could mean that no widget was given, which
    // still gets a panel, or that the widget was deleted, which gets none.
    const bool given = over;
    const bool askable = co_await ScreenController::untilAskable(screenOf(over));
    if (!askable || (given && !over))
        co_return QStringList();
    auto *dialog = new QFileDialog(over ? over->window() : nullptr, QString(), QString(), filter());
    dialog->setAcceptMode(mode);
    dialog->setFileMode(files);
    if (mode == QFileDialog::AcceptSave) {
        dialog->setDefaultSuffix(suffix);
        dialog->selectFile(suggested);
    }
    const QStringList chosen = co_await chosenFiles(dialog);
    co_return chosen;
}

QCoro::Task<std::optional<QString>> panelFile(QPointer<QWidget> over, PanelFilter filter,
                                              QFileDialog::AcceptMode mode, QString suffix,
                                              QString suggested) {
    // AnyFile lets a save name a file that does not exist yet; an open must pick one that does.
    const QFileDialog::FileMode one =
        mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile;
    const QStringList files = co_await panelFiles(std::move(over), std::move(filter), mode, one,
                                                  std::move(suffix), std::move(suggested));
    if (files.isEmpty())
        co_return std::nullopt;
    co_return files.front();
}

} // namespace

QCoro::Task<std::optional<QString>> askSaveFile(QWidget *parent, PanelFilter filter, QString suffix,
                                                QString suggested) {
    return panelFile(parent, std::move(filter), QFileDialog::AcceptSave, std::move(suffix),
                     std::move(suggested));
}

QCoro::Task<std::optional<QString>> askOpenFile(QWidget *parent, PanelFilter filter) {
    return panelFile(parent, std::move(filter), QFileDialog::AcceptOpen, QString(), QString());
}

QCoro::Task<QStringList> askOpenFiles(QWidget *parent, PanelFilter filter) {
    return panelFiles(parent, std::move(filter), QFileDialog::AcceptOpen, QFileDialog::ExistingFiles,
                      QString(), QString());
}

QCoro::Task<std::optional<QString>> ScreenController::savePanel(FileType type, QString suggested) {
    return askSaveFile(
        this, [type] { return nameFilter(type); }, extension(type), std::move(suggested));
}

// Qt separates the filters with ";;" and offers the first one to begin with, here the
// spreadsheets.
QCoro::Task<std::optional<QString>> ScreenController::openPanel() {
    return askOpenFile(
        this, [] { return nameFilter(FileType::spreadsheet) + u";;"_s + nameFilter(FileType::csv); });
}

namespace {

// Both arguments are taken by value, so the coroutine keeps them alive until the reply even if the
// function that started it is gone.
QCoro::Task<Components::Schemas::ImportResult> sendBytes(ScreenController::Send send, QByteArray bytes,
                                                         bool checkOnly) {
    Components::Schemas::ImportResult result = co_await send(std::move(bytes), checkOnly);
    co_return result;
}

} // namespace

// None when the panel was cancelled and when the file could not be read or is too large, so a
// caller needs only one test before it goes on.
QCoro::Task<std::optional<ScreenController::PickedFile>> ScreenController::askImportFile() {
    QPointer<ScreenController> self(this);
    const std::optional<QString> path = co_await askImportPath();
    if (!self || !path)
        co_return std::nullopt;
    try {
        co_return PickedFile{*path, kit::readFile(*path, importLimit)};
    } catch (const kit::ServerError &error) {
        // An unreadable file ends quietly; one past the limit says why nothing happens.
        if (error.code == u"client.fileTooLarge") {
            show(std::current_exception());
            QApplication::beep();
        }
    }
    co_return std::nullopt;
}

QCoro::Task<void> ScreenController::importFile(Send send, std::function<QCoro::Task<void>()> completed) {
    QPointer<ScreenController> self(this);
    const std::optional<PickedFile> picked = co_await askImportFile();
    if (!self || !picked)
        co_return;
    // Another sheet may have come up while the panel was open; the import then ends here instead
    // of laying a second one over it.
    if (presentsSheet(this))
        co_return;
    QPointer<QWidget> screen(this);
    auto *sheet = new ImportView(
        this, QFileInfo(picked->path).fileName(), u"import.completed"_s,
        [send, bytes = picked->bytes](bool checkOnly) { return sendBytes(send, bytes, checkOnly); },
        [screen, completed](bool saved) {
            dismissAllSheets(screen);
            // Run on the next turn of the event loop, so `completed` does not run inside the
            // callback of the sheet being closed. With the screen as the timer's context, the call
            // is dropped if the screen goes first.
            if (saved && completed && screen)
                QTimer::singleShot(0, screen, [completed] { completed(); });
        });
    openWhenAskable(sheet);
}

// Returns a function that works out the title anew on each call, so it follows the opener through
// its replacements and their language. Copies of that function share one record of how far they
// have followed.
PreviewController::Title openerTitle(const ScreenController *opener, const QString &prefixKey) {
    struct Followed {
        QPointer<const ScreenController> screen;
        QString last; // kept for when the screen is gone
    };
    auto followed = std::make_shared<Followed>(Followed{opener, QString()});
    return [followed, prefixKey] {
        // If A was replaced by B and B by C, this ends at C, and the next call starts from there.
        // A screen entered as its own replacement would otherwise keep the loop going forever.
        while (followed->screen && followed->screen->replacedBy &&
               followed->screen->replacedBy != followed->screen)
            followed->screen = followed->screen->replacedBy.data();
        if (followed->screen)
            followed->last = followed->screen->screenTitle();
        return prefixKey.isEmpty() ? followed->last : kit::text(prefixKey) + u" - "_s + followed->last;
    };
}

PreviewController::PreviewController(QByteArray bytes, Title shownTitle, bool exact, QWidget *parent)
    : ScreenController(parent), data(std::move(bytes)), title(std::move(shownTitle)), isExact(exact) {
    const DocumentsModule &module = documents();
    // The bytes stay in `data` beside the document read from them, because print and save hand out
    // those same bytes without asking the server again.
    pdf = module.readPdf(data, this);
    QWidget *view = module.makeView(pdf, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view, 1);
    layout->addWidget(message);
    resize(900, 700);
}

QString PreviewController::crumbTitle() const {
    return t(u"action.preview");
}

CommandList PreviewController::commands() {
    QPointer<PreviewController> self(this);
    Command print{.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
    print.isEnabled = alwaysEnabled;
    print.run = [self]() -> QCoro::Task<void> {
        return self ? self->print([bytes = self->data] { return sameBytes(bytes); }, self->isExact)
                    : noWork();
    };
    Command save{
        .id = u"savePDF"_s, .icon = u"square.and.arrow.down"_s, .key = u"s"_s, .flags = commandModifier};
    save.isEnabled = alwaysEnabled;
    save.run = [self]() -> QCoro::Task<void> {
        return self ? self->exportFile(FileType::pdf, false, self->title(),
                                       [bytes = self->data] { return sameBytes(bytes); })
                    : noWork();
    };
    Command close{.id = u"close"_s, .icon = u"xmark"_s, .inToolbar = false};
    close.isEnabled = alwaysEnabled;
    // goBack may delete this preview, so nothing of it is used after the call.
    close.run = [self]() -> QCoro::Task<void> {
        if (self && self->app)
            self->app->goBack();
        return noWork();
    };
    return {print, save, close};
}

} // namespace ui
