/*
 * Builds the commands by which a screen previews, prints or exports a file drawn from the
 * company's books. A builder joins a shape (id, icon, key) with an enabling test and a function
 * that fetches the file, and the command's run hands that function to the screen, after a step
 * before it where one is given. Closures hold the screen weakly and the books by shared pointer,
 * so a command may outlive its screen and then does nothing. Files come either as plain bytes or
 * with a content type; the latter must prove to be a PDF before they are previewed or printed,
 * while an export takes them as they come.
 */
#include "AccountingUI/framework/FileCommands.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/people/PeopleRecords.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Runs the step before, then has the screen preview the file. The arguments are taken by value
// because they must live in the coroutine's own frame: the command that started it may be gone by
// the time the step before answers. The same holds for the print and export forms of this function
// below.
QCoro::Task<void> previewAfter(QPointer<ScreenController> screen, FileStep before, FileFunction file) {
    if (before) {
        // A false answer ends the task quietly, with no file asked for and no error shown from
        // here; an exception from the step passes out through the task instead. An empty step
        // counts as ready.
        const bool ready = co_await before();
        if (!ready)
            co_return;
    }
    // Looked at again although run has already done so: the screen may have been closed while the
    // step before was awaited, and the weak pointer is then null.
    if (screen)
        co_await screen->preview(std::move(file));
}

// The export counterpart of previewAfter, with the same order: step, screen, file. The file type
// is settled by the caller before anything is fetched, and `open` is passed on to the screen
// untouched.
QCoro::Task<void> exportAfter(QPointer<ScreenController> screen, FileStep before, FileFunction file,
                              FileType type, bool open) {
    if (before) {
        const bool ready = co_await before();
        if (!ready)
            co_return;
    }
    if (screen)
        co_await screen->exportFile(type, open, std::nullopt, std::move(file));
}

// Differs from exportAfter in that the file function yields its content type along with its bytes,
// so the type given here is only proposed to the screen. The file is not put through pdfBytes,
// since a spreadsheet is a proper answer to an export.
QCoro::Task<void> servedExportAfter(QPointer<ScreenController> screen, FileStep before,
                                    TypedFileFunction file, FileType proposed, bool open) {
    if (before) {
        const bool ready = co_await before();
        if (!ready)
            co_return;
    }
    if (screen)
        co_await screen->exportServed(proposed, open, std::nullopt, std::move(file));
}

// Turns a typed file into plain bytes for the preview and print paths, which take bytes alone. A
// file of another type makes pdfBytes throw inside this coroutine, so the failure reaches whoever
// awaits the bytes, just as a failed fetch would.
QCoro::Task<QByteArray> pdfFrom(TypedFileFunction file) {
    const kit::TypedFile served = co_await file();
    co_return pdfBytes(served);
}

// Copies a shape's fields into a command and adds the enabling test. The command that comes back
// has no run yet: each caller must set one before handing it on.
Command shaped(const FileCommand &shape, std::function<bool()> enabled) {
    Command command{.id = shape.id,
                    .icon = shape.icon,
                    .key = shape.key,
                    .flags = shape.flags,
                    .inToolbar = shape.inToolbar};
    command.isEnabled = std::move(enabled);
    return command;
}

// The shape shared by the previews, on F8. A caller that wants it off the toolbar changes its own
// copy, since a fresh shape is returned by each call.
FileCommand previewShape() {
    return {u"preview"_s, u"doc.text.magnifyingglass"_s, functionKey(8)};
}

// The usual Excel shape, on F7. Leaving the toolbar does not take the key away: excelShape(false)
// still answers to F7.
FileCommand excelShape(bool inToolbar = true) {
    return {u"excel"_s, u"tablecells"_s, functionKey(7), noModifier, inToolbar};
}

// The fetching functions from here on take the books by value, so that the shared pointer in the
// coroutine's frame keeps them alive until the answer is in, even if the screen and its command go
// meanwhile.
QCoro::Task<QByteArray> accountsFile(std::shared_ptr<kit::CompanyBooks> books, S::ReportFormat format) {
    QByteArray bytes = co_await books->accountsFile(format);
    co_return bytes;
}

// Takes the id as text already read, not as a function: the caller's closure reads it when it is
// called, and from then on the request keeps to that one entry even if the screen moves to
// another.
QCoro::Task<QByteArray> journalFile(std::shared_ptr<const kit::JournalStore> store, QString id,
                                    S::ReportFormat format) {
    QByteArray bytes = co_await store->journalFile(std::move(id), format);
    co_return bytes;
}

QCoro::Task<QByteArray> openingSheet(std::shared_ptr<kit::CompanyBooks> books) {
    QByteArray bytes = co_await books->openingSheet();
    co_return bytes;
}

QCoro::Task<QByteArray> logFile(std::shared_ptr<kit::CompanyBooks> books, kit::LogFilter filter,
                                S::ReportFormat format) {
    QByteArray bytes = co_await books->logFile(std::move(filter), format);
    co_return bytes;
}

QCoro::Task<QByteArray> itemsFile(std::shared_ptr<kit::CompanyBooks> books, S::ReportFormat format) {
    QByteArray bytes = co_await books->itemsFile(format);
    co_return bytes;
}

// The order is read when the file is asked for, after the step before it has committed the edited cell.
QCoro::Task<QByteArray> labelsFile(std::shared_ptr<kit::CompanyBooks> books, LabelOrderFunction order,
                                   bool isSign) {
    // The flag goes to the order function itself, so one such function can serve both labels and
    // signs: labelsPreview calls it with false, signsPreview with true.
    S::LabelOrder wanted = order(isSign);
    QByteArray bytes = co_await books->itemLabels(std::move(wanted));
    co_return bytes;
}

// Also used with an empty step, by prints that have nothing to commit first: the condition is then
// skipped and the screen is asked to print at once.
QCoro::Task<void> printAfter(QPointer<ScreenController> screen, FileStep before, FileFunction file) {
    if (before) {
        const bool ready = co_await before();
        if (!ready)
            co_return;
    }
    if (screen)
        co_await screen->print(std::move(file), false);
}

QCoro::Task<QByteArray> partyStatements(std::shared_ptr<kit::CompanyBooks> books, kit::ReportFilter filter,
                                        kit::PartyOptions options) {
    QByteArray bytes = co_await books->partyStatementsFile(std::move(filter), std::move(options));
    co_return bytes;
}

QCoro::Task<QByteArray> offersFile(std::shared_ptr<kit::CompanyBooks> books, kit::OfferFilter filter,
                                   S::ReportFormat format) {
    QByteArray bytes = co_await books->offersFile(std::move(filter), format);
    co_return bytes;
}

// The order is asked for inside the task, so that its refusal fails the command like a server's.
QCoro::Task<QByteArray> reorderFile(std::shared_ptr<kit::CompanyBooks> books, ReorderFunction order,
                                    S::ReportFormat format) {
    S::OrderBySales asked = order();
    QByteArray bytes = co_await books->orderBySalesFile(std::move(asked), format);
    co_return bytes;
}

} // namespace

// Returns the bytes only if the content type names a PDF, and throws a ServerError otherwise. The
// bytes themselves are not looked into. An empty content type is refused too, since it does not
// equal the PDF type.
QByteArray pdfBytes(const kit::TypedFile &file) {
    // Parameters after the type are dropped before comparing: "application/pdf; charset=binary"
    // gives "application/pdf", which passes, and "Application/PDF" passes because the comparison
    // ignores case. "text/html; charset=utf-8" gives "text/html" and is refused.
    const QString type = file.contentType.section(u';', 0, 0).trimmed();
    if (type.compare(u"application/pdf", Qt::CaseInsensitive) != 0)
        throw kit::ServerError(QStringLiteral("client.notPdf"));
    return file.bytes;
}

// The base of the previews in this code. Only the step before and the file function decide what is
// shown; neither is called while the command is being built, so a builder may be used before there
// is anything to preview.
Command previewCommand(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                       FileFunction file, FileStep before) {
    Command command = shaped(shape, std::move(enabled));
    QPointer<ScreenController> weak(screen);
    // A plain lambda that returns a task, not a coroutine itself: a coroutine lambda would reach
    // its captures through the closure, which may be destroyed while it waits. Passing them as
    // arguments copies them into previewAfter's frame. The captures are copied, not moved, so the
    // command can be run again.
    command.run = [weak, before, file]() -> QCoro::Task<void> {
        return weak ? previewAfter(weak, before, file) : noWork();
    };
    return command;
}

Command printCommand(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                     FileFunction file, FileStep before) {
    Command command = shaped(shape, std::move(enabled));
    QPointer<ScreenController> weak(screen);
    // Tests the screen before starting, as well as after the step inside printAfter: with the
    // screen already gone, the step before must not run either, since it may act on that screen's
    // edits.
    command.run = [weak, before, file]() -> QCoro::Task<void> {
        return weak ? printAfter(weak, before, file) : noWork();
    };
    return command;
}

// For files whose type is known beforehand. One that comes with its own content type goes through
// servedExportCommand.
Command exportCommand(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                      FileFunction file, FileStep before, FileType type, bool open) {
    Command command = shaped(shape, std::move(enabled));
    QPointer<ScreenController> weak(screen);
    command.run = [weak, before, file, type, open]() -> QCoro::Task<void> {
        return weak ? exportAfter(weak, before, file, type, open) : noWork();
    };
    return command;
}

// Adapts a typed file function to the plain one the screen's preview and print take. Calling pdfOf
// fetches nothing; the fetch and the type check happen each time the function it returns is
// called.
FileFunction pdfOf(TypedFileFunction file) {
    return [file] { return pdfFrom(file); };
}

// A preview like any other once its file function is wrapped by pdfOf, so the step before, the
// weak screen and the refusal of a false answer all work as in previewCommand.
Command servedPreviewCommand(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                             TypedFileFunction file, FileStep before) {
    return previewCommand(screen, std::move(shape), std::move(enabled), pdfOf(std::move(file)),
                          std::move(before));
}

// Keeps the typed function unwrapped, unlike the served preview: pdfOf would throw for a
// spreadsheet and would also drop the content type that exportServed is given.
Command servedExportCommand(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                            TypedFileFunction file, FileStep before, FileType proposed, bool open) {
    Command command = shaped(shape, std::move(enabled));
    QPointer<ScreenController> weak(screen);
    command.run = [weak, before, file, proposed, open]() -> QCoro::Task<void> {
        return weak ? servedExportAfter(weak, before, file, proposed, open) : noWork();
    };
    return command;
}

// Needs no enabling test from the screen, as the accounts are fetched whole and depend on no saved
// record or selection.
Command accountsPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books) {
    return previewCommand(screen, previewShape(), alwaysEnabled,
                          [books] { return accountsFile(books, S::ReportFormat::pdf); });
}

Command accountsExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books) {
    return exportCommand(screen, excelShape(), alwaysEnabled,
                         [books] { return accountsFile(books, S::ReportFormat::xlsx); });
}

// `savedId` is a function because the entry on the screen changes while the command stays. It is
// called when the file is asked for, not when the command is built, so an entry saved or opened
// since then is the one previewed.
Command journalPreview(ScreenController *screen, std::shared_ptr<const kit::JournalStore> store,
                       std::function<QString()> savedId, std::function<bool()> enabled) {
    return previewCommand(screen, previewShape(), std::move(enabled),
                          [store, savedId] { return journalFile(store, savedId(), S::ReportFormat::pdf); });
}

// Kept out of the toolbar but not off the keyboard: the shape still carries F7.
Command journalExcel(ScreenController *screen, std::shared_ptr<const kit::JournalStore> store,
                     std::function<QString()> savedId, std::function<bool()> enabled) {
    return exportCommand(screen, excelShape(false), std::move(enabled),
                         [store, savedId] { return journalFile(store, savedId(), S::ReportFormat::xlsx); });
}

// Has an id of its own, so that it can stand beside journalExcel, and no key. The sheet is asked
// of the books and not of a journal store, since it depends on no entry.
Command journalEmptySheet(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<bool()> enabled) {
    return exportCommand(screen, {u"emptySheet"_s, u"tablecells"_s, {}, noModifier, false},
                         std::move(enabled), [books] { return openingSheet(books); });
}

// The filter is read anew each time the file is asked for, so the preview follows what the screen
// is filtered by at that moment.
Command logPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                   std::function<kit::LogFilter()> filter, std::function<bool()> enabled) {
    return previewCommand(screen, previewShape(), std::move(enabled),
                          [books, filter] { return logFile(books, filter(), S::ReportFormat::pdf); });
}

Command logExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                 std::function<kit::LogFilter()> filter, std::function<bool()> enabled) {
    return exportCommand(screen, excelShape(), std::move(enabled),
                         [books, filter] { return logFile(books, filter(), S::ReportFormat::xlsx); });
}

Command logPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                 std::function<kit::LogFilter()> filter, std::function<bool()> enabled) {
    Command command = shaped({u"print"_s, u"printer"_s, functionKey(9)}, std::move(enabled));
    QPointer<ScreenController> weak(screen);
    command.run = [weak, books, filter]() -> QCoro::Task<void> {
        if (!weak)
            return noWork();
        // Read once here, before printing starts, and the copy is what the file function carries:
        // a filter changed after the command was given does not alter what is printed. The preview
        // and the Excel file read theirs later, inside the file function.
        const kit::LogFilter shown = filter();
        return weak->print([books, shown] { return logFile(books, shown, S::ReportFormat::pdf); }, false);
    };
    return command;
}

// Works in two stages. Running the command only opens a form asking for the period, and the task
// ends there; the statements are fetched from the form's callback, once the period is given. The
// command finishing therefore says nothing about whether a preview follows.
Command allStatements(ReportController *screen, std::function<kit::PartyOptions()> options,
                      std::function<bool()> enabled) {
    Command command = shaped({u"allStatements"_s, u"doc.on.doc"_s}, std::move(enabled));
    QPointer<ReportController> weak(screen);
    command.run = [weak, options]() -> QCoro::Task<void> {
        // A screen already presenting a sheet is left alone, so that pressing twice does not stack
        // a second form on the first.
        if (!weak || presentsSheet(weak))
            return noWork();
        // The filter and the options are copied when the command is given. The form starts from
        // this filter's dates, and the callback builds on the same copy, so changes made to the
        // screen in between do not mix into the statements.
        const kit::ReportFilter kept = weak->filter;
        const kit::PartyOptions chosen = options();
        kit::Texts &t = kit::Texts::shared();
        auto *form = new PeriodForm(
            weak, t(u"action.allStatements"), kept.from, kept.to,
            [weak, kept, chosen](std::optional<kit::Day> from, std::optional<kit::Day> to) {
                dismissAllSheets(QPointer<QWidget>(weak.data()));
                if (!weak || !from || !to)
                    return;
                // Only the dates are replaced; what else the filter held is kept. With a filter
                // for 1 to 31 January and a form answered with 1 to 28 February, the statements
                // cover February for the same selection. The screen's own filter is not changed. A
                // form that gives back either date empty ends above, with its sheet dismissed and
                // nothing fetched.
                kit::ReportFilter period = kept;
                period.from = *from;
                period.to = *to;
                // Taken into a pointer of its own so that the file function below holds the books
                // directly and need not go back through the screen, which may be gone when it is
                // called.
                const std::shared_ptr<kit::CompanyBooks> books = weak->books;
                weak->preview([books, period, chosen] { return partyStatements(books, period, chosen); });
            });
        form->open();
        return noWork();
    };
    return command;
}

namespace {

// This file states its format as an enum value rather than a content type, so it is checked here
// and not by pdfBytes. Both throw the same error code, so a wrong format looks alike to the user
// whichever way the file came.
QCoro::Task<QByteArray> planPage(std::shared_ptr<kit::CompanyBooks> books, QString id) {
    const kit::ServedFile page = co_await books->paymentPlanPage(std::move(id));
    // Only a PDF is shown or printed: anything else would show or print nothing and look like success.
    if (page.format != S::ReportFormat::pdf)
        throw kit::ServerError(u"client.notPdf"_s);
    co_return page.bytes;
}

QCoro::Task<QByteArray> allPlans(std::shared_ptr<kit::CompanyBooks> books, S::PlanKind kind) {
    QByteArray bytes = co_await books->paymentPlansFile(kind);
    co_return bytes;
}

} // namespace

Command planPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    std::function<QString()> savedId, std::function<bool()> enabled) {
    return previewCommand(screen, previewShape(), std::move(enabled),
                          [books, savedId] { return planPage(books, savedId()); });
}

// Asks for the same page as planPreview, so what is printed goes through the same format check as
// what is shown.
Command planPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                  std::function<QString()> savedId, std::function<bool()> enabled) {
    Command command = shaped({u"print"_s, u"printer"_s, functionKey(9)}, std::move(enabled));
    QPointer<ScreenController> owner(screen);
    command.run = [owner, books, savedId]() -> QCoro::Task<void> {
        if (!owner)
            return noWork();
        // The id is read in the capture, as the command runs, and not inside the file function as
        // planPreview does. Printing thus keeps to the plan that was on the screen when the
        // command was given.
        return owner->print([books, id = savedId()] { return planPage(books, id); }, false);
    };
    return command;
}

// The kind is fixed when the command is built, so a screen that lists plans of another kind needs
// a command built for it.
Command plansFile(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books, S::PlanKind kind,
                  std::function<bool()> enabled) {
    return exportCommand(screen, {u"plansFile"_s, u"tablecells.badge.ellipsis"_s}, std::move(enabled),
                         [books, kind] { return allPlans(books, kind); });
}

Command itemsPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books) {
    return previewCommand(screen, previewShape(), alwaysEnabled,
                          [books] { return itemsFile(books, S::ReportFormat::pdf); });
}

Command itemsPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books) {
    Command command = shaped({u"print"_s, u"printer"_s, functionKey(9)}, alwaysEnabled);
    QPointer<ScreenController> weak(screen);
    command.run = [weak, books]() -> QCoro::Task<void> {
        // The empty braces are an empty step before: there is no edit to commit, and printAfter
        // goes straight to the screen.
        return weak ? printAfter(weak, {}, [books] { return itemsFile(books, S::ReportFormat::pdf); })
                    : noWork();
    };
    return command;
}

Command itemsExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books) {
    return exportCommand(screen, excelShape(), alwaysEnabled,
                         [books] { return itemsFile(books, S::ReportFormat::xlsx); });
}

// The account is a plain value, not a function like the saved ids above: the command belongs to
// the one account it was built for, and another account needs another command.
Command customerPricesExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                            QString accountId, std::function<bool()> enabled) {
    return exportCommand(screen, excelShape(), std::move(enabled), [books, accountId] {
        return books->customerPricesFile(accountId, S::ReportFormat::xlsx);
    });
}

// The shape is changed after it is made because previewShape, unlike excelShape, has no argument
// for the toolbar. F8 still works.
Command customerPricesPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                              QString accountId, std::function<bool()> enabled) {
    FileCommand shape = previewShape();
    shape.inToolbar = false;
    return previewCommand(screen, shape, std::move(enabled), [books, accountId] {
        return books->customerPricesFile(accountId, S::ReportFormat::pdf);
    });
}

Command customerPricesPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                            QString accountId, std::function<bool()> enabled) {
    Command command = shaped({u"print"_s, u"printer"_s, functionKey(9)}, std::move(enabled));
    QPointer<ScreenController> weak(screen);
    command.run = [weak, books, accountId]() -> QCoro::Task<void> {
        return weak ? printAfter(weak, {},
                                 [books, accountId] {
                                     return books->customerPricesFile(accountId, S::ReportFormat::pdf);
                                 })
                    : noWork();
    };
    return command;
}

// Takes the filter as a value, so it is settled when the command is built. The log's commands take
// a function instead and follow the screen; here a changed filter calls for new commands, and the
// preview and print below must be given the same one to agree.
Command offersExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    kit::OfferFilter filter, std::function<bool()> enabled) {
    FileCommand shape = excelShape();
    // F6 in place of the F7 that excelShape gives, so code that looks for the Excel command by key
    // must not assume one key for all screens.
    shape.key = functionKey(6);
    return exportCommand(screen, shape, std::move(enabled),
                         [books, filter] { return offersFile(books, filter, S::ReportFormat::xlsx); });
}

Command offersPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                      kit::OfferFilter filter, std::function<bool()> enabled) {
    FileCommand shape = previewShape();
    shape.inToolbar = false;
    return previewCommand(screen, shape, std::move(enabled),
                          [books, filter] { return offersFile(books, filter, S::ReportFormat::pdf); });
}

Command offersPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    kit::OfferFilter filter, std::function<bool()> enabled) {
    Command command = shaped({u"print"_s, u"printer"_s, functionKey(9)}, std::move(enabled));
    QPointer<ScreenController> weak(screen);
    command.run = [weak, books, filter]() -> QCoro::Task<void> {
        return weak ? printAfter(weak, {},
                                 [books, filter] { return offersFile(books, filter, S::ReportFormat::pdf); })
                    : noWork();
    };
    return command;
}

// Needs the step before because the order is drawn from what the screen holds: only after that
// step has answered true is the file function handed over and the order read. Were the order taken
// at building time, later edits would be missing from the file.
Command reorderExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                     ReorderFunction order, std::function<bool()> enabled, FileStep before) {
    return exportCommand(
        screen, excelShape(), std::move(enabled),
        [books, order] { return reorderFile(books, order, S::ReportFormat::xlsx); }, std::move(before));
}

Command reorderPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                       ReorderFunction order, std::function<bool()> enabled, FileStep before) {
    return previewCommand(
        screen, previewShape(), std::move(enabled),
        [books, order] { return reorderFile(books, order, S::ReportFormat::pdf); }, std::move(before));
}

Command reorderPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                     ReorderFunction order, std::function<bool()> enabled, FileStep before) {
    Command command = shaped({u"print"_s, u"printer"_s, functionKey(9)}, std::move(enabled));
    QPointer<ScreenController> weak(screen);
    command.run = [weak, books, order, before]() -> QCoro::Task<void> {
        return weak ? printAfter(weak, before,
                                 [books, order] { return reorderFile(books, order, S::ReportFormat::pdf); })
                    : noWork();
    };
    return command;
}

// Runs the step before, then reads the order with the sign flag off, the same way as
// labelsPreview, so the two agree as long as the order has not changed between them.
Command labelsPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    LabelOrderFunction order, std::function<bool()> enabled, FileStep before) {
    Command command = shaped({u"labels"_s, u"barcode"_s, functionKey(10)}, std::move(enabled));
    // A second key beside F10: F9 is the print key of the other print commands here, and on this
    // screen it prints the labels.
    command.also = functionKey(9);
    QPointer<ScreenController> weak(screen);
    command.run = [weak, books, order, before]() -> QCoro::Task<void> {
        return weak ? printAfter(weak, before, [books, order] { return labelsFile(books, order, false); })
                    : noWork();
    };
    return command;
}

Command labelsPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                      LabelOrderFunction order, std::function<bool()> enabled, FileStep before) {
    return previewCommand(
        screen, previewShape(), std::move(enabled),
        [books, order] { return labelsFile(books, order, false); }, std::move(before));
}

// Differs from labelsPreview only in its shape and in the true flag given to the order function.
// It has no key, so both previews can stand on one screen without competing for F8.
Command signsPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                     LabelOrderFunction order, std::function<bool()> enabled, FileStep before) {
    return previewCommand(
        screen, {u"signs"_s, u"tag"_s}, std::move(enabled),
        [books, order] { return labelsFile(books, order, true); }, std::move(before));
}

// A typed file, so it is exported through the served path. It shares the id of the other Excel
// commands but is given no F7.
Command scheduleSheetExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                           std::function<bool()> enabled) {
    return servedExportCommand(screen, {u"excel"_s, u"tablecells"_s}, std::move(enabled),
                               [books] { return books->scheduleSheet(); });
}

namespace {

// Prints a typed file under the usual print shape and has no step before. The file passes through
// pdfOf, so an answer that is not a PDF fails the command instead of going to the printer.
Command printOf(ScreenController *screen, std::function<bool()> enabled, TypedFileFunction file) {
    Command command{.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
    command.isEnabled = std::move(enabled);
    QPointer<ScreenController> owner(screen);
    command.run = [owner, file]() -> QCoro::Task<void> {
        return owner ? owner->print(pdfOf(file), false) : noWork();
    };
    return command;
}

} // namespace

// Preview and print ask for the same page through the same call, so a change to one request
// belongs in the other as well. The pairs for daily sheets, service sheets, recalls, production
// and stock sheets follow this pattern.
Command subscriptionPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                            std::function<QString()> savedId, std::function<bool()> enabled) {
    return servedPreviewCommand(screen, previewShape(), std::move(enabled),
                                [books, savedId] { return books->subscriptionPage(savedId()); });
}

Command subscriptionPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<QString()> savedId, std::function<bool()> enabled) {
    return printOf(screen, std::move(enabled),
                   [books, savedId] { return books->subscriptionPage(savedId()); });
}

Command dailySheetPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<QString()> savedId, std::function<bool()> enabled) {
    return servedPreviewCommand(screen, previewShape(), std::move(enabled),
                                [books, savedId] { return books->dailySheetPage(savedId(), std::nullopt); });
}

Command dailySheetPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                        std::function<QString()> savedId, std::function<bool()> enabled) {
    return printOf(screen, std::move(enabled),
                   [books, savedId] { return books->dailySheetPage(savedId(), std::nullopt); });
}

Command coursesExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                     std::function<bool()> enabled) {
    return servedExportCommand(screen, {u"excel"_s, u"tablecells"_s}, std::move(enabled),
                               [books] { return books->coursesFile(); });
}

Command subscriptionsFile(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<bool()> enabled) {
    return servedExportCommand(screen, {u"subscriptionsFile"_s, u"tablecells.badge.ellipsis"_s},
                               std::move(enabled), [books] { return books->subscriptionsFile(); });
}

namespace {

// Does what printOf does for a shape of the caller's choosing, so that one screen can offer
// several papers as separate commands.
Command printShaped(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                    TypedFileFunction file) {
    Command command = shaped(shape, std::move(enabled));
    QPointer<ScreenController> owner(screen);
    command.run = [owner, file]() -> QCoro::Task<void> {
        return owner ? owner->print(pdfOf(file), false) : noWork();
    };
    return command;
}

// Gives the papers of one job different ids, so that their commands can be told apart on the same
// screen. The parts list and the receipt have no key and stay off the toolbar; only the card is
// the plain print on F9.
FileCommand paperShape(S::JobPaper paper) {
    switch (paper) {
    case S::JobPaper::parts:
        return {u"printParts"_s, u"list.clipboard"_s, {}, noModifier, false};
    case S::JobPaper::receipt:
        return {u"printReceipt"_s, u"receipt"_s, {}, noModifier, false};
    case S::JobPaper::card:
        // Leaves the switch for the return below it, which also serves a value that matches no
        // case, so the function has an answer on every path.
        break;
    }
    return {u"print"_s, u"printer"_s, functionKey(9)};
}

} // namespace

Command jobCardPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                       std::function<QString()> savedId, std::function<bool()> enabled) {
    return servedPreviewCommand(screen, previewShape(), std::move(enabled), [books, savedId] {
        return books->jobCardPage(savedId(), S::JobPaper::card);
    });
}

// The paper chosen decides both the shape and the page asked for, so the two cannot drift apart.
// The preview above shows the card alone.
Command jobCardPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                     std::function<QString()> savedId, S::JobPaper paper, std::function<bool()> enabled) {
    return printShaped(screen, paperShape(paper), std::move(enabled),
                       [books, savedId, paper] { return books->jobCardPage(savedId(), paper); });
}

Command serviceSheetPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                            std::function<QString()> savedId, std::function<bool()> enabled) {
    return servedPreviewCommand(screen, previewShape(), std::move(enabled),
                                [books, savedId] { return books->serviceSheetPage(savedId()); });
}

Command serviceSheetPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<QString()> savedId, std::function<bool()> enabled) {
    return printOf(screen, std::move(enabled),
                   [books, savedId] { return books->serviceSheetPage(savedId()); });
}

Command recallPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                      std::function<QString()> savedId, std::function<bool()> enabled) {
    return servedPreviewCommand(screen, previewShape(), std::move(enabled), [books, savedId] {
        return books->recallFile(savedId(), S::ReportFormat::pdf);
    });
}

Command recallPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    std::function<QString()> savedId, std::function<bool()> enabled) {
    return printOf(screen, std::move(enabled),
                   [books, savedId] { return books->recallFile(savedId(), S::ReportFormat::pdf); });
}

// The same call as the recall's preview and print, with another format. It must not go through
// pdfOf, which would refuse the spreadsheet.
Command recallExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    std::function<QString()> savedId, std::function<bool()> enabled) {
    return servedExportCommand(
        screen, {u"excel"_s, u"tablecells.badge.ellipsis"_s}, std::move(enabled),
        [books, savedId] { return books->recallFile(savedId(), S::ReportFormat::xlsx); });
}

Command workshopCustomersFile(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                              std::function<bool()> enabled) {
    return servedExportCommand(screen, {u"customersFile"_s, u"tablecells.badge.ellipsis"_s},
                               std::move(enabled), [books] { return books->workshopCustomersFile(); });
}

namespace {

QCoro::Task<QByteArray> salesPaperFile(std::shared_ptr<kit::CompanyBooks> books, S::SalesPaper paper,
                                       QString id, S::ReportFormat format) {
    QByteArray bytes;
    // The last branch takes every paper that is neither a route nor an exchange, so a value added
    // to the enum would be fetched as a button page until it is given a branch here. Only one
    // branch runs, so moving the id in each of them is sound.
    if (paper == S::SalesPaper::routes)
        bytes = co_await books->salesRouteFile(std::move(id), format);
    else if (paper == S::SalesPaper::exchanges)
        bytes = co_await books->exchangeFile(std::move(id), format);
    else
        bytes = co_await books->buttonPageFile(std::move(id), format);
    co_return bytes;
}

} // namespace

// Returns the three commands together, in the order preview, print, Excel. They share one way of
// fetching, so they always concern the same paper and read the id from the same function.
CommandList salesPaperFiles(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                            S::SalesPaper paper, std::function<QString()> savedId,
                            std::function<bool()> enabled) {
    // A function that makes file functions: called with a format, it returns one that fetches in
    // that format. The saved id is read only when the inner function is called, so building the
    // list with no record saved asks for nothing.
    const auto file = [books, paper, savedId](S::ReportFormat format) -> FileFunction {
        return [books, paper, savedId, format] { return salesPaperFile(books, paper, savedId(), format); };
    };
    // The enabling test is copied here and for the print, and moved only into the last command.
    // Moving it sooner would leave the commands after it with an empty test.
    Command preview = previewCommand(screen, previewShape(), enabled, file(S::ReportFormat::pdf));
    Command print = shaped({u"print"_s, u"printer"_s, functionKey(9)}, enabled);
    QPointer<ScreenController> weak(screen);
    print.run = [weak, pdf = file(S::ReportFormat::pdf)]() -> QCoro::Task<void> {
        return weak ? weak->print(pdf, false) : noWork();
    };
    Command excel = exportCommand(screen, {u"excel"_s, u"tablecells.badge.ellipsis"_s}, std::move(enabled),
                                  file(S::ReportFormat::xlsx));
    return {preview, print, excel};
}

// ---- Manufacturing

Command productionPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<QString()> savedId, std::function<bool()> enabled) {
    return servedPreviewCommand(screen, previewShape(), std::move(enabled),
                                [books, savedId] { return books->productionPage(savedId()); });
}

Command productionPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                        std::function<QString()> savedId, std::function<bool()> enabled) {
    return printOf(screen, std::move(enabled), [books, savedId] { return books->productionPage(savedId()); });
}

// Covers the recipes as a whole and so takes no saved id, unlike the production commands above it;
// whether it may run rests on the caller's test alone.
Command recipesFile(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    std::function<bool()> enabled) {
    return servedExportCommand(screen, {u"recipesFile"_s, u"tablecells.badge.ellipsis"_s}, std::move(enabled),
                               [books] { return books->recipesFile(); });
}

Command stockSheetPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<QString()> savedId, std::function<bool()> enabled) {
    return servedPreviewCommand(screen, previewShape(), std::move(enabled),
                                [books, savedId] { return books->stockSheetPage(savedId()); });
}

Command stockSheetPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                        std::function<QString()> savedId, std::function<bool()> enabled) {
    return printOf(screen, std::move(enabled), [books, savedId] { return books->stockSheetPage(savedId()); });
}

} // namespace ui
