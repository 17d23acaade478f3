/*
 * Takes the final payment of an invoice in a modal sheet, prints receipts and opens the cash
 * drawer. askFinalPayment shows a FinalView over a copy of the draft and returns the accepted
 * discount and received amount, or nothing. Edits in the sheet run refresh, which works out the
 * sum due, the change and the reason that blocks saving. Receipts go through printReceipt, which
 * chooses between a known printer and a dialog, and the drawer is opened by printing an empty page
 * the same way. The file set by printReceiptsInto is shared by the whole process.
 */
#include "AccountingUI/invoices/Counter.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/Documents.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <QApplication>
#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

QString errorText(const char16_t *code) {
    return kit::Texts::shared().error(kit::ServerError(QString::fromUtf16(code)));
}

QFont sized(QFont font, int points, QFont::Weight weight) {
    font.setPointSize(points);
    font.setWeight(weight);
    return font;
}

QLineEdit *amountField() {
    auto *field = new QLineEdit;
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    keepLeftToRight(field);
    holdFigure(field, 150);
    return field;
}

QString &printFile() {
    static QString file;
    return file;
}

// The saved receipt printer when the system knows it (or a file stands in for it).
std::optional<QString> knownReceiptPrinter() {
    // An empty name is still a value: it means the job goes to the file, and callers test only
    // whether a value is there. A saved printer that the system does not list gives nullopt, just
    // like no saved name.
    if (!printFile().isEmpty())
        return QString();
    const std::optional<QString> name = savedReceiptPrinter();
    if (!name || !documents().printerNames().contains(*name))
        return std::nullopt;
    return name;
}

} // namespace

FinalView::FinalView(kit::InvoiceDraft copy, QWidget *parent)
    : QDialog(parent), discountField(amountField()), paidField(amountField()), dueLabel(new FittedFigure),
      changeLabel(new FittedFigure), problemLabel(new QLabel), cancelButton(new QPushButton),
      saveButton(new QPushButton), draft(std::move(copy)) {
    auto &t = kit::Texts::shared();
    setWindowTitle(t(u"receipt.final"));
    auto *title = new QLabel(t(u"receipt.final"));
    title->setFont(sized(title->font(), 15, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);

    dueLabel->setObjectName(u"due"_s);
    dueLabel->setFont(sized(dueLabel->font(), 44, QFont::Black));
    dueLabel->setAlignment(Qt::AlignCenter);
    keepLeftToRight(dueLabel);
    setTone(dueLabel, Tone::warning);

    changeLabel->setObjectName(u"change"_s);
    changeLabel->setFont(sized(changeLabel->font(), 17, QFont::Bold));
    changeLabel->setFixedWidth(150);
    changeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    keepLeftToRight(changeLabel);

    discountField->setObjectName(u"discount"_s);
    paidField->setObjectName(u"received"_s);
    discountField->setText(draft.discount.shown());
    paidField->setText(draft.received ? kit::Amount::show(*draft.received) : QString());
    discountField->installEventFilter(this);
    paidField->installEventFilter(this);
    // Connected after the starting texts are set, so filling the fields does not trigger refresh;
    // the call at the end of the constructor does the first calculation.
    connect(discountField, &QLineEdit::textChanged, this, &FinalView::refresh);
    connect(paidField, &QLineEdit::textChanged, this, &FinalView::refresh);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    const QString captions[] = {t(u"invoice.discount"), t(u"receipt.received"), t(u"receipt.change")};
    QWidget *values[] = {discountField, paidField, changeLabel};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(captions[row]), row, 0, Qt::AlignLeading | Qt::AlignVCenter);
        grid->addWidget(values[row], row, 1, Qt::AlignLeading | Qt::AlignVCenter);
    }
    auto *gridBox = new QWidget;
    gridBox->setLayout(grid);

    problemLabel->setObjectName(u"problem"_s);
    problemLabel->setAlignment(Qt::AlignCenter);
    problemLabel->setWordWrap(true);
    setTone(problemLabel, Tone::warning);

    cancelButton->setText(t(u"action.cancel"));
    saveButton->setText(t(u"action.save"));
    // Push buttons in a dialog are auto-default otherwise and would react to Return, which the
    // sheet handles itself in eventFilter and keyPressEvent.
    for (QPushButton *button : {cancelButton, saveButton})
        button->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &FinalView::cancel);
    connect(saveButton, &QPushButton::clicked, this, &FinalView::save);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(16);
    stack->addWidget(title);
    stack->addWidget(dueLabel);
    stack->addWidget(gridBox, 0, Qt::AlignHCenter);
    stack->addWidget(problemLabel);
    stack->addLayout(buttons);
    setFixedWidth(380);
    applyLayoutDirection(this);
    refresh();
}

// Prices the typed discount on the goods' total. With lines of 60 and 40, a discount worth 100 is
// accepted and one worth 100.01 gives nullopt. The discount goes into a copy, so the sheet's own
// draft stays as it came and repeated edits do not build on each other.
std::optional<kit::Decimal> FinalView::due() const {
    const std::optional<kit::Discount> discount = kit::Discount::fromTyped(discountField->text());
    if (!discount)
        return std::nullopt;
    kit::Decimal base;
    for (const kit::InvoiceDraft::Line &line : draft.lines)
        base += line.total();
    if (base < discount->of(base))
        return std::nullopt; // more discount than goods
    kit::InvoiceDraft priced = draft;
    priced.discount = *discount;
    return priced.sums().grandTotal();
}

// Keeps a blank field apart from a wrong one: blank gives no amount, which the callers read as the
// exact sum due, while text that does not parse is marked invalid.
FinalView::Received FinalView::receivedAmount() const {
    const QString text = paidField->text();
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<kit::Decimal> amount = kit::Amount::parse(text);
    if (!amount)
        return {.invalid = true, .amount = std::nullopt};
    return {.invalid = false, .amount = amount};
}

std::optional<QString> FinalView::problem() const {
    const std::optional<kit::Decimal> owed = due();
    if (!owed)
        return errorText(u"invoice.discountInvalid");
    const Received received = receivedAmount();
    if (received.invalid)
        return errorText(u"client.amountInvalid");
    // With 80 due, 50 received leaves -30 and is refused, while 80 or more passes. A blank field
    // counts as 80 and passes too.
    if ((received.amount.value_or(*owed) - *owed).isNegative())
        return errorText(u"invoice.receivedLess");
    return std::nullopt;
}

void FinalView::refresh() {
    const std::optional<kit::Decimal> owed = due();
    dueLabel->setText(owed ? kit::Amount::show(*owed) : u"-"_s);
    const Received received = receivedAmount();
    changeLabel->setText(
        owed && !received.invalid ? kit::Amount::show(received.amount.value_or(*owed) - *owed) : QString());
    const std::optional<QString> reason = problem();
    problemLabel->setText(reason.value_or(u" "_s)); // a space keeps the line's height
    saveButton->setEnabled(!reason);
}

void FinalView::save() {
    const std::optional<kit::Discount> discount = kit::Discount::fromTyped(discountField->text());
    const Received received = receivedAmount();
    // Return reaches this method without going through the button, so the button's disabled state
    // is not enough and the check is repeated.
    if (problem() || !discount || received.invalid) {
        QApplication::beep();
        return;
    }
    given = FinalAnswer{*discount, received.amount};
    accept();
}

void FinalView::cancel() {
    given.reset();
    reject();
}

// Return is consumed here for both fields. Let through, it would travel from the line edit to the
// dialog, whose keyPressEvent saves, and Return in the discount would end the payment.
bool FinalView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == discountField)
                paidField->setFocus(Qt::TabFocusReason); // Return in the discount only moves on
            else if (watched == paidField)
                save();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FinalView::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        save();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FinalView::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    QPointer<FinalView> self(this);
    // Runs from the event loop once the show event is over, so the focus is set after the dialog's
    // own handling. Selecting the text lets the first typed figure replace the amount.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->paidField->setFocus(Qt::OtherFocusReason);
            self->paidField->selectAll();
        }
    });
}

QCoro::Task<std::optional<FinalAnswer>> askFinalPayment(QWidget *screen, kit::InvoiceDraft draft) {
    QPointer<QWidget> over(screen);
    // The sheet hangs off the window, yet the payment is the screen's until its answer is taken.
    const ScreenController::Errand asking(screenOf(screen));
    const bool askable = co_await ScreenController::untilAskable(screenOf(screen));
    // The screen may be destroyed during the wait, so one that was given must still exist. A null
    // screen is allowed, and the sheet then has no parent.
    if (!askable || (screen && !over))
        co_return std::nullopt;
    QWidget *window = screen ? screen->window() : nullptr;
    auto *sheet = new FinalView(std::move(draft), window);
    QPointer<FinalView> kept(sheet);
    sheet->setWindowModality(Qt::WindowModal);
    // The payment is what the counter's save always asks: the amount typed after it goes into it.
    markAlwaysOpened(sheet);
    sheet->open();
    const int code = co_await qCoro(sheet, &QDialog::finished);
    Q_UNUSED(code);
    std::optional<FinalAnswer> answer;
    if (kept) {
        // Execution resumes from the sheet's finished signal, so the sheet is released with
        // deleteLater and not deleted at once. The guard covers a sheet already destroyed along
        // with its window.
        answer = kept->answer();
        kept->deleteLater();
    }
    co_return answer;
}

std::optional<QString> savedReceiptPrinter() {
    const QString name = QSettings().value(u"receiptPrinter"_s).toString();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

bool printsReceiptsSilently() {
    return knownReceiptPrinter().has_value();
}

// Tries three ways in order: a known printer or print file prints without asking, a widget to hang
// a dialog on lets the cashier choose, and with neither the job goes out with an empty printer
// name.
void printReceipt(QPdfDocument *document, QWidget *over, QSizeF size) {
    const DocumentsModule &module = documents();
    if (const std::optional<QString> printer = knownReceiptPrinter()) {
        module.printDirect(document, *printer, printFile(), size);
        return;
    }
    if (over) {
        // The dialog takes the document and prints it when the cashier chooses a printer.
        askToPrint(over, document, true, size, QPageLayout::Portrait);
        return;
    }
    module.printDirect(document, QString(), QString(), size);
}

void printReceiptFile(const QByteArray &pdf, QWidget *over) {
    const DocumentsModule &module = documents();
    auto owner = std::make_unique<QObject>();
    QPdfDocument *document = module.readPdf(pdf, owner.get());
    // A document without pages is refused before printing; past this check page 0 exists, and its
    // size is used for the whole job.
    if (module.pageCount(document) < 1)
        throw kit::ServerError(u"client.notPdf"_s);
    printReceipt(document, over, module.pagePointSize(document, 0));
}

void openCashDrawer() {
    // The drawer job is printed with no widget, so no dialog could ask for a printer. Stopping
    // here keeps it from going out with an empty printer name.
    if (!knownReceiptPrinter())
        throw kit::ServerError(u"client.noReceiptPrinter"_s);
    const double width = QSettings().value(u"narrowReceipt"_s, false).toBool() ? narrowRoll : wideRoll;
    // An empty strip: the printer's driver opens the drawer with any job.
    QByteArray bytes;
    {
        // Leaving the block destroys the painter, the writer and the buffer in that order, which
        // finishes the PDF before bytes is read. The painter draws nothing; constructing it on the
        // writer is what begins the page.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(width, drawerPageHeight), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
    }
    printReceiptFile(bytes, nullptr);
}

void printReceiptsInto(const QString &file) {
    printFile() = file;
}

} // namespace ui
