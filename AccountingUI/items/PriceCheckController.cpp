/*
 * Looks up a scanned or typed code and shows the item in large type. Return in the code field
 * starts lookUp, which clears the last result and runs find as a busy job; find fetches the item
 * and hands it to showItem. The name and price appear first, and the offers follow from a second
 * request if the user may view sales. Each step holds a guarded pointer to the screen and checks
 * it after a wait, as the screen may close meanwhile.
 */
#include "AccountingUI/items/PriceCheckController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/Layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

void setSize(QWidget *view, int points) {
    QFont font = view->font();
    font.setPointSize(points);
    font.setWeight(QFont::DemiBold);
    view->setFont(font);
}

QLabel *bigLabel(int points) {
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    setSize(label, points);
    return label;
}

QCoro::Task<void> none() {
    co_return;
}

} // namespace

PriceCheckController::PriceCheckController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), codeField(new QLineEdit), name(bigLabel(30)),
      price(bigLabel(72)), offers(bigLabel(30)) {
    setSize(codeField, 22);
    codeField->setAlignment(Qt::AlignCenter);
    codeField->setPlaceholderText(t(u"item.scan"));
    // Amounts and codes read left to right; the name follows its own script.
    price->setLayoutDirection(Qt::LeftToRight);
    QPointer<PriceCheckController> self(this);
    // The task is not awaited here; it runs on by itself, and lookUp guards against the screen
    // closing.
    connect(codeField, &QLineEdit::returnPressed, this, [self] {
        if (self)
            self->lookUp();
    });
    auto *messageRow = new QWidget;
    auto *row = new QHBoxLayout(messageRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(message, 1);
    // The empty widget expands to take the spare height, which keeps the fields and labels
    // together at the top.
    auto *spare = new QWidget;
    spare->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    QWidget *stack = makeFormStack({codeField, name, price, offers, messageRow, spare});
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(stack);
    codeField->setAlignment(Qt::AlignCenter);
}

QString PriceCheckController::screenTitle() const {
    return t(u"screen.priceCheck");
}

CommandList PriceCheckController::commands() {
    return {closeCommand(this)};
}

ScreenController *PriceCheckController::freshCopy() {
    return new PriceCheckController(books);
}

void PriceCheckController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    // Done at every show, so a scanner's keys land in the code field without a click.
    codeField->setFocus(Qt::OtherFocusReason);
}

kit::Decimal PriceCheckController::priceFor(const S::ItemView &item, const QString &code) {
    const QString latin = kit::Digits::latin(code);
    // Stays 0 unless a barcode matches. The search stops at the first match, even one without a
    // price: a barcode priced 12 gives 12, while one priced 0 or not at all falls back to the
    // card's sale price. An item code of another kind also takes the card's price.
    kit::Decimal byCode;
    for (const S::ItemCodeInfo &one : item.codes)
        if (one.kind == S::ItemCodeKind::barcode && one.code == latin) {
            byCode = kit::Amount::api(one.salePrice.value_or(u"0"_s));
            break;
        }
    if (!byCode.isZero() && !byCode.isNegative())
        return byCode;
    return kit::Amount::api(item.card.prices.sale.value_or(u"0"_s));
}

QCoro::Task<void> PriceCheckController::lookUp() {
    const QString code = kit::drafts::trimmedSpaces(codeField->text());
    if (code.isEmpty())
        co_return;
    // Cleared before the request, so the old item's price does not stand under a new code while
    // waiting or after a failure.
    name->clear();
    price->clear();
    offers->clear();
    QPointer<PriceCheckController> self(this);
    if (!isBusy) {
        const std::function<QCoro::Task<void>()> job = [self, code] {
            return self ? self->find(code) : none();
        };
        co_await runBusy(job);
    }
    // The next scan replaces the code.
    if (self && codeField->hasFocus())
        codeField->selectAll();
}

QCoro::Task<void> PriceCheckController::find(QString code) {
    QPointer<PriceCheckController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    std::optional<S::ItemView> found;
    bool unknown = false;
    try {
        found = co_await open->itemByCode(code);
    } catch (const kit::ServerError &error) {
        // Only an unknown code gets its own message, which names the code. Any other error goes on
        // unchanged to the awaiting job.
        if (error.code != u"notFound")
            throw;
        unknown = true;
    }
    if (unknown)
        throw kit::ServerError(u"item.unknown"_s, {{u"code"_s, code}});
    if (self && found)
        co_await showItem(std::move(*found), code);
}

QCoro::Task<void> PriceCheckController::showItem(S::ItemView item, QString code) {
    QPointer<PriceCheckController> self(this);
    name->setText(t.name(item.card.name, item.card.nameEn));
    price->setText(kit::Amount::show(priceFor(item, code)) + u' ' + books->company().baseCurrency);
    // Checked before the request: without this right the name and price are all that is shown.
    if (!books->can(u"sales.view"_s))
        co_return;
    const std::shared_ptr<kit::CompanyBooks> open = books;
    std::optional<S::InvoiceItem> terms;
    const kit::Day today = kit::Day::today();
    const std::optional<QString> none;
    try {
        terms = co_await open->invoiceItem(item.id, code, none, today, none, none);
    } catch (...) {
        // The offers are extra: the name and the price stand without them.
    }
    if (!self || !terms)
        co_return;
    // Walked from the back, so the last offer received stands on top: offers A, B, C are shown as
    // C, B, A. An empty list leaves the label blank.
    QStringList lines;
    for (auto offer = terms->offers.crbegin(); offer != terms->offers.crend(); ++offer)
        lines.append(t(u"offer.from", {{u"quantity"_s, kit::Amount::show(kit::Amount::api(offer->quantity))},
                                       {u"price"_s, kit::Amount::show(kit::Amount::api(offer->price))}}));
    offers->setText(lines.join(u'\n'));
}

} // namespace ui
