// The expense lines of an invoice: amounts posted to other accounts with it, each a debit or a credit on one
// account with a note. The sheet edits its own copy as typed texts, keeps a blank line at the end while the
// invoice is edited, and checks the lines only on confirm; `done` gets the lines on confirm, none on cancel
// or when the invoice is not edited (the sheet is then read-only). It never talks to the server and never
// closes itself.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/framework/FormSheet.h"
#include "accounts/Records.h"

#include <QUuid>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace ui {

class ExpensesView : public FormSheet {
    Q_OBJECT

public:
    using Expenses = QList<kit::InvoiceDraft::Expense>;
    using Done = std::function<void(std::optional<Expenses>)>;

    // One line as typed.
    struct Row {
        QUuid id = QUuid::createUuid();
        QString code;
        QString debit;
        QString credit;
        QString notes;
    };
    // The fields of one line, in the order shown.
    struct RowFields {
        QUuid id;
        QLineEdit *debit;
        QLineEdit *credit;
        QLineEdit *code;
        QLabel *name;
        QLineEdit *notes;
    };

    ExpensesView(QWidget *parent, const Expenses &expenses, QList<Components::Schemas::AccountInfo> accounts,
                 bool isEditing, Done done);

    // The sheet over the screen, window-modal, deleted when closed; none when the screen already shows a
    // sheet.
    static ExpensesView *present(QWidget *screen, const Expenses &expenses,
                                 QList<Components::Schemas::AccountInfo> accounts, bool isEditing, Done done);

    const bool isEditing;
    QList<RowFields> lines;
    QLabel *const debitTotal;
    QLabel *const creditTotal;

    QList<Row> rows() const;
    // No code, debit or credit once blanks are trimmed; the notes do not count.
    static bool isBlank(const Row &row);
    // The column's sum, a text that is no amount counting as zero.
    enum class Side { debit, credit };
    kit::Decimal total(Side side) const;
    // The lines of what was typed, blank ones left out, each named by its place among all rows; the first
    // failure as a ServerError.
    Expenses finished() const;

private:
    void addRow(const Row &row);
    void rowChanged();
    void showTotals();
    QString accountName(const QString &code) const;
    QCoro::Task<void> confirm();

    QList<Components::Schemas::AccountInfo> accounts;
    kit::AccountSearch search;
    QVBoxLayout *rowsLayout;
    Done done;
};

} // namespace ui
