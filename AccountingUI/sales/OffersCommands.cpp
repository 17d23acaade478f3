// The offers screen's commands and its file import: the server reads the file's rows; a file with any
// rejected row changes nothing and lists them, any other is taken into the lines, saved only by "save".
#include "AccountingUI/sales/OffersController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/FormSheet.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

CommandList OffersController::commands() {
    QPointer<OffersController> self(this);
    Command save{.id = u"save"_s,
                 .icon = u"square.and.arrow.down"_s,
                 .key = u"s"_s,
                 .flags = commandModifier,
                 .also = functionKey(2)};
    save.isEnabled = [self] { return self && !self->isBusy && self->isEditing && self->isChanged; };
    save.run = [self]() -> QCoro::Task<void> { return self ? self->saveAndReload() : noWork(); };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = [self] { return self && !self->isBusy; };
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->refresh() : noWork(); };
    Command importing{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    importing.isEnabled = [self] { return self && !self->isBusy && self->isEditing; };
    importing.run = [self]() -> QCoro::Task<void> { return self ? self->chooseImportFile() : noWork(); };
    // The server renders the saved offers: the files wait for a loaded list without unsaved changes.
    const auto files = [self] { return self && self->mayMakeFiles(); };
    Command dropLine = documentCommand(
        DocumentCommand::deleteLine, [self] { return self && !self->isBusy && self->isEditing; },
        [self]() -> QCoro::Task<void> { return self ? self->deleteLine() : noWork(); });
    dropLine.inToolbar = true;
    Command item = documentCommand(
        DocumentCommand::item,
        [self] {
            if (!self)
                return false;
            const std::optional<int> at = self->currentLine();
            return at && *at < self->lines.size() && self->lines[*at].itemId.has_value();
        },
        [self]() -> QCoro::Task<void> {
            if (self)
                self->openItem();
            return noWork();
        });
    item.inToolbar = true;
    Command report{.id = u"offersReport"_s, .icon = u"list.bullet.rectangle"_s, .inToolbar = false};
    report.isEnabled = alwaysEnabled;
    report.run = [self]() -> QCoro::Task<void> {
        if (self && self->app)
            self->app->openKind(u"offersReport"_s);
        return noWork();
    };
    Command close{.id = u"close"_s, .icon = u"xmark.circle"_s};
    close.isEnabled = alwaysEnabled;
    close.run = [self]() -> QCoro::Task<void> {
        if (self && self->app)
            self->app->goBack();
        return noWork();
    };
    return {save,
            refresh,
            std::nullopt,
            importing,
            offersExcel(this, books, filter(), files),
            offersPreview(this, books, filter(), files),
            offersPrint(this, books, filter(), files),
            std::nullopt,
            dropLine,
            item,
            report,
            std::nullopt,
            close};
}

QCoro::Task<void> OffersController::chooseImportFile() {
    QPointer<OffersController> self(this);
    std::optional<QByteArray> bytes = co_await askLinesFile(this);
    if (self && bytes)
        co_await importOffers(std::move(*bytes));
}

QCoro::Task<void> OffersController::importOffers(QByteArray bytes) {
    if (!isEditing)
        co_return;
    QPointer<OffersController> self(this);
    const bool taken = co_await commitEdited();
    if (!taken || !self)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, bytes] { return readOffers(bytes); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> OffersController::readOffers(QByteArray bytes) {
    QPointer<OffersController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::OfferFile answer = co_await open->readOffers(std::move(bytes));
    if (!self)
        co_return;
    if (!answer.errors.isEmpty()) {
        // Not one offer of a file with rejected rows is taken.
        if (!presentsSheet(this))
            FileErrors::present(this, answer.errors);
        co_return;
    }
    takeFileOffers(answer.offers);
}

} // namespace ui
