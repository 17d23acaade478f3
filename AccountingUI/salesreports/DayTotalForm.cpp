/*
 * Reads one day's total and then sends it through the same main button: run() sends when a total
 * is shown for the chosen day and reads one otherwise. What counts as shown is worked out by
 * shownTotal() on each call, by comparing the stored total's date with the date field, so no
 * separate state has to be kept in step. showTotal() redraws the button, sums and labels from that
 * answer after construction, each date edit and each reading. The answer to a sending, or none on
 * cancel, goes to the done callback.
 */
#include "AccountingUI/salesreports/DayTotalForm.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The trailing edge of the interface, told absolutely: amounts are written left to right in either language.
Qt::Alignment trailing() {
    // Without AlignAbsolute, Qt would mirror left and right in a right-to-left layout and put the
    // amounts at the opposite edge.
    return Qt::AlignAbsolute | Qt::AlignVCenter |
           (kit::Texts::shared().language().isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight);
}

// The label starts without a parent; adding it to the grid hands it to sumsArea. Plain text keeps
// markup in a line's name from being interpreted.
QLabel *cell(const QString &text, bool amount, bool strong) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (amount) {
        label->setAlignment(trailing());
        keepLeftToRight(label);
    }
    if (strong) {
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    return label;
}

QString amountText(const QString &api) {
    return kit::Amount::show(kit::Amount::api(api));
}

} // namespace

// The grid is built on sumsArea, so sumsArea must stay declared before it in the class: members
// are initialised in that order.
DayTotalForm::DayTotalForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> openBooks,
                           std::optional<kit::Day> day, Done answer)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.sendDay"), u"action.show"_s, 480, [this] { return run(); },
          [this] { this->done(std::nullopt); }),
      books(std::move(openBooks)), dayField(new DateField(day)), done(std::move(answer)),
      sumsArea(new QWidget), grid(new QGridLayout(sumsArea)), count(new QLabel), others(new QLabel) {
    kit::Texts &t = kit::Texts::shared();
    dayField->setFixedWidth(110);
    fields()->addRow(t(u"journal.date"), dayField);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    fields()->addRow(sumsArea);
    count->setTextFormat(Qt::PlainText);
    others->setTextFormat(Qt::PlainText);
    others->setWordWrap(true);
    // Orange in either appearance: invoices of the day that the total leaves out.
    keepColour(others, QPalette::WindowText,
               [] { return isDarkAppearance() ? QColor(255, 159, 10) : QColor(191, 87, 0); });
    fields()->addRow(count);
    fields()->addRow(others);
    connect(dayField, &QLineEdit::textChanged, this, [this] { showTotal(); });
    showTotal();
}

// With a total read for 5 March, choosing 6 March gives none, and going back to 5 March shows it
// again without a new request.
std::optional<S::DayTotal> DayTotalForm::shownTotal() const {
    const std::optional<kit::Day> day = dayField->day();
    if (!total || !day || total->date != day->iso())
        return std::nullopt;
    return total;
}

void DayTotalForm::showTotal() {
    kit::Texts &t = kit::Texts::shared();
    const std::optional<S::DayTotal> shown = shownTotal();
    confirmButton()->setText(t(shown ? u"action.sendElectronic" : u"action.show"));
    // takeAt() only detaches the layout item, so its widget has to be deleted separately or the
    // old labels would stay in sumsArea.
    while (QLayoutItem *item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    sumsArea->setVisible(shown.has_value());
    count->setVisible(shown.has_value());
    others->setVisible(shown && shown->others >= 1);
    if (!shown) {
        refit();
        return;
    }
    int row = 0;
    const auto add = [&](const QString &name, const QString &net, const QString &tax, bool amounts,
                         bool strong) {
        grid->addWidget(cell(name, false, strong), row, 0, Qt::AlignLeading);
        grid->addWidget(cell(net, amounts, strong), row, 1);
        grid->addWidget(cell(tax, amounts, strong), row, 2);
        ++row;
    };
    add(t(u"electronic.sales"), t(u"invoice.net"), t(u"invoice.tax"), false, false);
    for (int column = 0; column < 3; ++column) {
        // The cast holds because row 0 was just filled by add(), which places only labels made by
        // cell().
        auto *label = static_cast<QLabel *>(grid->itemAtPosition(0, column)->widget());
        setTone(label, Tone::faint);
        if (column > 0)
            label->setAlignment(trailing());
    }
    for (const S::DayTotalLine &line : shown->lines)
        add(line.name, amountText(line.net), amountText(line.tax), true, false);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    grid->addWidget(divider, row++, 0, 1, 3);
    add(t(u"invoice.grandTotal"), amountText(shown->net), amountText(shown->tax), true, true);
    add(QString(), QString(), amountText(shown->grandTotal), true, true);
    applyLayoutDirection(sumsArea);
    count->setText(t(u"electronic.dayCount", {{u"count"_s, QString::number(shown->count)}}));
    others->setText(t(u"electronic.dayOthers", {{u"count"_s, QString::number(shown->others)}}));
    refit();
}

QCoro::Task<void> DayTotalForm::run() {
    const std::optional<kit::Day> day = dayField->day();
    if (!day)
        throw kit::ServerError(u"client.dateInvalid"_s);
    // The form can be destroyed during either request, so self is tested before a member is
    // touched again; the local copy of books keeps them alive meanwhile.
    QPointer<DayTotalForm> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const kit::Day chosen = *day;
    if (shownTotal()) {
        S::ElectronicView answer = co_await open->sendElectronicTotal(chosen);
        if (self)
            done(std::move(answer));
        co_return;
    }
    S::DayTotal read = co_await open->electronicTotal(chosen);
    if (!self)
        co_return;
    // The date may have been edited while the request ran. The total is stored all the same, and
    // shownTotal() keeps it hidden unless its date matches the field.
    total = std::move(read);
    showTotal();
}

} // namespace ui
