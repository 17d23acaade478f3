// The shop counter beside the quick sale: the final payment sheet (amount due, discount, amount received,
// change) asked before a quick sale is saved, and the roll printer of the receipts and the cash drawer.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/drafts/InvoiceDraft.h"

#include <QByteArray>
#include <QDialog>
#include <QSizeF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPdfDocument;
class QPushButton;

namespace ui {

// The cashier's answer: the invoice discount, and the amount received (none when nothing was typed).
struct FinalAnswer {
    kit::Discount discount;
    std::optional<kit::Decimal> received;
    bool operator==(const FinalAnswer &) const = default;
};

// The final payment sheet over a copy of the draft; it never changes the screen. Save and Cancel close
// it; `answer()` is then what the cashier gave (none after Cancel or Escape).
class FinalView : public QDialog {
    Q_OBJECT

public:
    explicit FinalView(kit::InvoiceDraft draft, QWidget *parent = nullptr);

    // The amount due with the typed discount; none when the discount is no discount or exceeds the goods.
    std::optional<kit::Decimal> due() const;
    struct Received {
        bool invalid = false;
        std::optional<kit::Decimal> amount; // none when nothing was typed
    };
    Received receivedAmount() const;
    // Why the payment cannot be saved, as its error text.
    std::optional<QString> problem() const;

    void save();   // hands the answer back and closes, or beeps
    void cancel(); // closes without an answer
    const std::optional<FinalAnswer> &answer() const { return given; }

    QLineEdit *const discountField;
    QLineEdit *const paidField;
    QLabel *const dueLabel;
    QLabel *const changeLabel;
    QLabel *const problemLabel;
    QPushButton *const cancelButton;
    QPushButton *const saveButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    const kit::InvoiceDraft draft;
    std::optional<FinalAnswer> given;
};

// Opens the sheet window-modal over the screen's window and waits for the cashier.
QCoro::Task<std::optional<FinalAnswer>> askFinalPayment(QWidget *screen, kit::InvoiceDraft draft);

// Roll widths in points.
constexpr double narrowRoll = 164.40944881889763; // 58 mm
constexpr double wideRoll = 226.7716535433071;    // 80 mm
constexpr double drawerPageHeight = 28;

// The receipt printer chosen in the settings; none when none is chosen.
std::optional<QString> savedReceiptPrinter();
// Whether a receipt goes to the receipt printer (or its file) without a dialog.
bool printsReceiptsSilently();
// Prints the document on roll paper of that size with no margins: silently on the saved receipt printer
// when the system knows it, else through the print dialog over the window of `over` (a screen's errand
// while it is up), else on the default printer.
void printReceipt(QPdfDocument *document, QWidget *over, QSizeF size);
// A receipt the server rendered, on paper of its first page's size; "client.notPdf" when it is no PDF.
void printReceiptFile(const QByteArray &pdf, QWidget *over);
// Opens the cash drawer by printing an empty strip on the receipt printer; "client.noReceiptPrinter"
// when none is chosen or the system does not know it.
void openCashDrawer();
// Receipts and the drawer strip go into this PDF file as though it were the saved receipt printer (a
// print-to-file printer); empty goes back to the system's printers. For a counter without a roll printer.
void printReceiptsInto(const QString &file);

} // namespace ui
