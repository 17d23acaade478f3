// The offers screen's commands and its file import: the server reads the file's rows; a file with any
// rejected row changes nothing and lists them, any other is taken into the lines, saved only by "save".
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/sales/OffersController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/FileCommands.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

CommandList OffersController::commands() {
    QPointer<OffersController> self(this);
    const std::function<bool()> files = filesReady();
    CommandList made =
        listCommands({offersExcel(this, books, filter(), files), offersPreview(this, books, filter(), files),
                      offersPrint(this, books, filter(), files)});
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
    const Command close = closeCommand(this);
    made << item << report << std::nullopt << close;
    return made;
}

QCoro::Task<void> OffersController::readFile(QByteArray bytes) {
    QPointer<OffersController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::OfferFile answer = co_await open->readOffers(std::move(bytes));
    // Not one offer of a file with rejected rows is taken.
    if (self && takesFile(answer.errors))
        takeFileOffers(answer.offers);
}

} // namespace ui
