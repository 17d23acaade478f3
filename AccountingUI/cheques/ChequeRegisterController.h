// The cheque register: the company's received or issued cheques that match the search bar above the grid,
// a page at a time as the grid is scrolled, with their count and total; a cheque opens its voucher or its
// history, and the whole register goes to a file the server renders.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/PagedList.h"
#include "cheques/Records.h"
#include "treasury/Records.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountField;
class DateField;

// The text of a cheque state; an open cheque reads differently received and issued.
QString chequeStateTitle(Components::Schemas::ChequeState state, bool issued);

class ChequeRegisterController : public ScreenController, public PagedRows<Components::Schemas::ChequeView> {
    Q_OBJECT

public:
    ChequeRegisterController(std::shared_ptr<kit::CompanyBooks> books, kit::ChequeSearch search,
                             QWidget *parent = nullptr);
    ~ChequeRegisterController() override;

    const std::shared_ptr<kit::CompanyBooks> books;
    QList<Components::Schemas::ChequeView> items;
    kit::ChequeSearch shown; // the search in force: the last whose first page loaded

    // ---- The search bar
    QComboBox *const direction; // 0 issued, 1 received
    QComboBox *const state;
    QLineEdit *const numberField;
    DateField *const fromField;
    DateField *const toField;
    AccountField *const accountField;
    AccountField *const bankField;
    QLineEdit *const amountFrom;
    QLineEdit *const amountTo;
    QLineEdit *const drawerField;
    QLineEdit *const voucherField;
    DateField *const voucherFrom;
    DateField *const voucherTo;
    QComboBox *const branches;
    QComboBox *const centres;
    QComboBox *const sorts;
    QComboBox *const users;
    QComboBox *const collectors;

    QLabel *const sum;
    Grid grid;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;
    QList<Grid *> keptGrids() override { return {&grid}; }

    // Checks and reads the bar, then loads its first page; false when a field or the load failed, or a
    // load was running (the search then runs once it ends).
    QCoro::Task<bool> search();
    // Loads the first page of the search.
    QCoro::Task<bool> searchFor(kit::ChequeSearch wanted);
    QCoro::Task<void> load(kit::ChequeSearch wanted);
    void reachedEnd();
    QCoro::Task<void> loadMore();
    void showRows();
    Grid::Row row(const Components::Schemas::ChequeView &cheque) const;
    void openSelected();
    void openMoves();

    // ---- The bar's parts
    QList<QLineEdit *> inputFields() const;
    void fillStates(std::optional<Components::Schemas::ChequeState> selecting);
    // True when the field's text passes; otherwise its error is on the message line.
    bool check(QLineEdit *field);
    kit::ChequeSearch readBar() const;
    // Every criterion as typed or chosen on the register this one is the copy of (a refused code with its
    // reason), whether or not it was searched.
    void carryBar(const ChequeRegisterController &left);
    void directionChosen();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QList<QWidget *> buildBar();
    void showSearch(const kit::ChequeSearch &search);
    QCoro::Task<void> loadAuthors();
    QCoro::Task<void> nextPage(qint64 number);

    bool waiting = false; // a search asked for while a load ran
    bool started = false;
};

} // namespace ui
