/*
 * Builds a sheet once, in the constructor, from a reply already in hand: a grid inside a scroll
 * area whose fixed height follows the number of lines. present() is the entry that turns down a
 * second sheet and ties closing to the screen's own sheet dismissal. The close button and Escape
 * both end in reject(), which leaves the closing to that callback. cellText() reads the finished
 * grid back by position.
 */
#include "AccountingUI/framework/ProfitView.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/TradeTexts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// In pixels: each invoice line counts lineHeight, areaFrame is added once whatever the count, and
// areaMost caps the sum. Three lines give 24 * 3 + 80 = 152; twelve give 368, cut to 360.
constexpr int lineHeight = 24;
constexpr int areaFrame = 80;
constexpr int areaMost = 360;

// Parses the amount as the server writes it and formats it for display; the lines' quantities go
// through here too.
QString amountText(const QString &api) {
    return kit::Amount::show(kit::Amount::api(api));
}

// The text is forced plain because names come from records: a label left to detect the format
// would render a name holding tags as rich text.
QLabel *cell(const QString &text, bool isAmount, bool strong = false) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (isAmount) {
        keepLeftToRight(label);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (strong) {
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    return label;
}

} // namespace

// The arguments are moved into the members here, so the body has to read `title` and `profit`, not
// the parameters.
ProfitView::ProfitView(QWidget *parent, QString shownTitle, S::InvoiceProfit reply,
                       std::function<void()> closing)
    : QDialog(parent), title(std::move(shownTitle)), profit(std::move(reply)), heading(new QLabel),
      area(new QScrollArea), table(new QGridLayout), closeButton(new QPushButton), close(std::move(closing)) {
    kit::Texts &t = kit::Texts::shared();
    setWindowModality(Qt::WindowModal);
    setFixedWidth(720);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(14);

    heading->setTextFormat(Qt::PlainText);
    heading->setText(t(u"action.profit") + u" - "_s + title);
    setWindowTitle(heading->text());
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    stack->addWidget(heading);

    // The table layout was made without a parent; setting it on this widget gives it an owner, and
    // the scroll area later takes the widget.
    auto *grid = new QWidget;
    grid->setLayout(table);
    table->setContentsMargins(0, 0, 0, 0);
    table->setHorizontalSpacing(18);
    table->setVerticalSpacing(6);
    table->setColumnStretch(0, 1);
    int row = 0;
    const QStringView keys[] = {u"item.name", u"invoice.quantity", u"invoice.net", u"invoice.cost",
                                u"invoice.profit"};
    for (int column = 0; column < 5; ++column) {
        QLabel *title = cell(t(keys[column]), column > 0);
        title->setForegroundRole(QPalette::PlaceholderText);
        table->addWidget(title, row, column);
    }
    for (const S::InvoiceProfitLine &line : profit.lines) {
        ++row;
        table->addWidget(cell(line.code + u"  "_s + t.name(line.name, line.nameEn), false), row, 0);
        int column = 1;
        // The order has to follow `keys`: quantity, net, cost and profit fill columns 1 to 4.
        for (const QString *amount : {&line.pieces, &line.net, &line.cost, &line.profit})
            table->addWidget(cell(amountText(*amount), true), row, column++);
    }
    // The divider takes a grid row of its own: with two lines it is row 3 and the totals are row
    // 4.
    ++row;
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    table->addWidget(divider, row, 0, 1, 5);
    ++row;
    // The percentage is optional in the reply; without it the cell is still laid out, as an empty
    // label.
    const QString percent = profit.percent ? percentText(kit::Amount::api(*profit.percent)) : QString();
    table->addWidget(cell(percent, false, true), row, 0);
    // Quantities get no total, so the totals start at column 2.
    table->addWidget(cell(QString(), true, true), row, 1);
    int column = 2;
    for (const QString *amount : {&profit.net, &profit.cost, &profit.profit})
        table->addWidget(cell(amountText(*amount), true, true), row, column++);
    // The empty row below the totals takes any spare height, which would otherwise spread the rows
    // apart.
    table->setRowStretch(row + 1, 1);

    area->setWidget(grid);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar only when the lines do not fit: a short invoice shows whole.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setFixedHeight(std::min(lineHeight * int(profit.lines.size()) + areaFrame, areaMost));
    stack->addWidget(area);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    closeButton->setText(t(u"action.close"));
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addWidget(closeButton);
    stack->addLayout(buttons);
    applyLayoutDirection(this);
    closeButton->setFocus(Qt::OtherFocusReason);
}

ProfitView *ProfitView::present(QWidget *screen, QString title, S::InvoiceProfit profit) {
    if (!screen || presentsSheet(screen))
        return nullptr;
    const QPointer<QWidget> owner(screen);
    auto *sheet =
        new ProfitView(screen, std::move(title), std::move(profit), [owner] { dismissAllSheets(owner); });
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    openWhenAskable(sheet); // a job's sheet waits for the unlock
    return sheet;
}

// A position outside the grid, or one whose widget is no label, such as the divider, gives an
// empty string.
QString ProfitView::cellText(int row, int column) const {
    QLayoutItem *item = table->itemAtPosition(row, column);
    const auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// With a callback set, the dialog does not finish itself here: the callback has to close it.
// QDialog::reject() runs only when none was given.
void ProfitView::reject() {
    if (close)
        close();
    else
        QDialog::reject();
}

} // namespace ui
