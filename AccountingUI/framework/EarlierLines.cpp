/*
 * Fetches the itemLines report for one item, one kind of document and one calendar year, and shows
 * it in a window-modal sheet over a lines screen. The screen's showEarlierLines gathers item,
 * kind, party and year and opens the sheet; its first show event starts the first load, and each
 * switch toggled starts another. A counter ties an answer to its request, so only the newest load
 * reaches the grid or the message. The close button, Escape and an opened row all end through the
 * done callback.
 */
#include "AccountingUI/framework/EarlierLines.h"

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/SheetFit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

// The word is also the tail of a text key: the sheet's title looks up "documentType." plus it, so
// saleReturn reads "documentType.salesReturn". A word changed here needs its key changed with it.
QString documentKind(S::ReportedPaper paper) {
    switch (paper) {
    case S::ReportedPaper::purchase:
        return u"purchaseInvoice"_s;
    case S::ReportedPaper::sale:
        return u"salesInvoice"_s;
    case S::ReportedPaper::saleReturn:
        return u"salesReturn"_s;
    case S::ReportedPaper::purchaseReturn:
        return u"purchaseReturn"_s;
    case S::ReportedPaper::stockDisposal:
        return u"stockDisposal"_s;
    case S::ReportedPaper::stockCount:
        return u"stockCount"_s;
    case S::ReportedPaper::stockIn:
        return u"stockIn"_s;
    case S::ReportedPaper::stockOut:
        return u"stockOut"_s;
    case S::ReportedPaper::quotation:
        return u"quotation"_s;
    case S::ReportedPaper::supplierOrder:
        return u"supplierOrder"_s;
    case S::ReportedPaper::null:
        break;
    }
    return u"null"_s;
}

namespace {

// A null entry stands for a stretch: {title, nullptr} leaves the spare room after the title, and a
// null before the last view pushes that view to the row's end.
QWidget *row(const QList<QWidget *> &views) {
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *view : views) {
        if (view)
            layout->addWidget(view);
        else
            layout->addStretch(1);
    }
    return line;
}

} // namespace

EarlierLinesController::EarlierLinesController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                               S::ReportedPaper kind, EarlierItem earlier,
                                               std::optional<S::AccountInfo> party, int inYear,
                                               std::function<void()> finished, QWidget *parent)
    : QDialog(parent), books(std::move(openBooks)), paper(kind), item(std::move(earlier)),
      account(std::move(party)), year(inYear), done(std::move(finished)), onlyAccount(new QCheckBox),
      lastYear(new QCheckBox), message(new QLabel), title(new QLabel), closing(new QPushButton) {
    kit::Texts &t = kit::Texts::shared();
    setWindowModality(Qt::WindowModal);
    onlyAccount->setText(t(u"earlierLines.onlyAccount"));
    lastYear->setText(t(u"earlierLines.lastYear"));
    // Without a party the switch stays off and disabled, so load never asks for the lines of an
    // empty account.
    onlyAccount->setEnabled(account.has_value());
    connect(onlyAccount, &QCheckBox::toggled, this, &EarlierLinesController::reload);
    connect(lastYear, &QCheckBox::toggled, this, &EarlierLinesController::reload);

    // The title carries the item's name, and plain text keeps a "<" in it from being read as
    // markup.
    title->setTextFormat(Qt::PlainText);
    const QString kindKey = u"documentType."_s + documentKind(paper);
    title->setText(t(u"invoiceReport.itemLines") + u": "_s + t(kindKey) + u" - "_s + item.title);
    setWindowTitle(title->text());
    QFont font = title->font();
    font.setPointSize(14);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A long item name is cut at the sheet's edge; the label's own minimum would otherwise hold
    // the sheet wide.
    title->setMinimumWidth(1);

    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true); // a long failure takes two lines rather than widen the sheet
    setTone(message, Tone::warning);

    closing->setText(t(u"action.close"));
    // Push buttons in a dialog are auto-default, so Enter pressed elsewhere in the sheet could
    // click this one.
    closing->setAutoDefault(false);
    connect(closing, &QPushButton::clicked, this, [this] { done(); });
    grid.onOpen = [this](int) { done(); };

    QWidget *stack = makeFormStack(
        {row({title, nullptr}), grid.scroll(), row({onlyAccount, lastYear, message, nullptr, closing})});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack);
    // Its whole width where the window has room; narrower at a small window, where the grid scrolls sideways
    // within itself and the title, the switches and the close button stay in view.
    new SheetFit(this, [this](QSize most) { setFixedSize(QSize(1160, 380).boundedTo(most)); });
}

void EarlierLinesController::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A widget can be shown more than once; only the first time loads, while the focus goes to the
    // grid each time.
    if (!isBuilt) {
        isBuilt = true;
        reload();
    }
    grid.table()->setFocus();
}

// The base reject is not called: the sheet stays up until the callback takes it down.
void EarlierLinesController::reject() {
    done();
}

void EarlierLinesController::reload() {
    // The counter moves before the request starts, so a load still waiting finds its generation
    // outdated.
    load(++loads);
}

QCoro::Task<void> EarlierLinesController::load(quint64 generation) {
    kit::InvoiceReportOptions options;
    options.kind = paper;
    options.itemId = item.id;
    if (onlyAccount->isChecked())
        options.account = account;
    // With year 2024 and the switch on, the report runs from 1 January to 31 December 2023.
    const int shown = lastYear->isChecked() ? year - 1 : year;
    const std::optional<kit::Day> from = kit::Day::fromDayMonthYear(1, 1, shown);
    const std::optional<kit::Day> to = kit::Day::fromDayMonthYear(31, 12, shown);
    // The sheet may be deleted while the answer is awaited, so no member is touched afterwards
    // before this pointer is checked.
    QPointer<EarlierLinesController> self(this);
    std::exception_ptr failure;
    std::optional<S::TableView> answer;
    try {
        S::TableView got = co_await books->invoiceReport(S::InvoiceReport::itemLines, std::move(options),
                                                         from, to, std::nullopt);
        answer = std::move(got);
    } catch (...) {
        // Held until the generation check below, so that an outdated load's failure shows no
        // message.
        failure = std::current_exception();
    }
    // Only the newest load may change what the sheet shows.
    if (!self || generation != loads)
        co_return;
    if (failure) {
        // The rows of the last good answer stay in the grid beside the message.
        message->setText(kit::Texts::shared().error(failure));
        co_return;
    }
    table = std::move(answer);
    grid.show(*table, false);
    grid.table()->resizeColumnsToContents();
    // The last row is brought into view: of 40 rows, row 39. An empty report has none to reveal.
    if (!table->rows.isEmpty())
        grid.reveal(int(table->rows.size()) - 1);
    message->clear();
}

// The earlier lines of the current line's item, from a lines screen.
bool LinesController::showEarlierLines(std::optional<S::ReportedPaper> paper,
                                       std::optional<S::AccountInfo> account, std::optional<kit::Day> day) {
    if (!paper || !isEditing)
        return false;
    const std::optional<int> line = currentLine();
    // An index at or past the line count has no line to read an item from.
    if (!line || *line >= lineCount())
        return false;
    const LineIdentity who = lineID(*line);
    // A sheet already up over this screen also refuses, so a repeated command does not stack a
    // second one.
    if (!who.itemId || presentsSheet(this))
        return false;
    // A cell's editor stays open under the sheet; the cell or field has the keys back after it, where the
    // user was in it (keysComeBackAfterModals).
    closePopups();
    const EarlierItem item{*who.itemId, text(LineColumn::name, *line)};
    const int year = (day ? *day : books->workingDay()).year();
    QPointer<LinesController> self(this);
    auto *sheet = new EarlierLinesController(
        books, *paper, item, std::move(account), year,
        [self] { dismissAllSheets(QPointer<QWidget>(self.data())); }, this);
    // open() returns at once, so the sheet frees itself when closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return true;
}

} // namespace ui
