// The cheque operation screen: one deposit, endorsement, return, collection or stop at a time, read only
// or open for typing. The cheques come onto its lines only from those the books offer for the kind and
// direction; a number cell suggests them as it is typed. The screen's kind is fixed for its life.
#pragma once

#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingKit/drafts/OperationDraft.h"
#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/TypingScreen.h"
#include "cheques/Records.h"
#include "company/Records.h"
#include "treasury/Records.h"

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountField;
class ChoicePopup;
class DateField;
class OperationCells;

// The document kind a saved operation of the work is opened by ("chequeDeposit" and the like).
QString operationDocumentKind(kit::ChequeWork work);
// The work of a document kind text; none for a text that names no cheque operation.
std::optional<kit::ChequeWork> operationWork(const QString &documentKind);
// The name of the work in text keys: "deposit", "endorsement", "return", "collection", "stop".
QString workName(kit::ChequeWork work);

// An offered cheque with the texts a typed number is matched against, made once per load.
struct OfferedCheque {
    Components::Schemas::ChequeView cheque;
    QString number; // as stored: a typed text matches its beginning, letter case aside
    QString folded; // the number lowercased
    QString names;  // the party's names, drawer and drawn-on text lowercased, each line apart
};
OfferedCheque offeredCheque(Components::Schemas::ChequeView cheque);

class ChequeOperationController : public TypingScreen {
    Q_OBJECT

public:
    enum class Column { number, dueDate, amount, customer, drawnOn, bank, note };
    static QString rawValue(Column column);

    struct Cell {
        Column column{};
        int row = 0;
        bool operator==(const Cell &) const = default;
    };

    ChequeOperationController(std::shared_ptr<kit::CompanyBooks> books, kit::ChequeWork work,
                              std::optional<Components::Schemas::OperationView> saved = std::nullopt,
                              QWidget *parent = nullptr);
    ~ChequeOperationController() override;

    const kit::ChequeWork work_;
    const std::shared_ptr<kit::CompanyBooks> books;
    kit::OperationDraft draft;
    std::optional<Components::Schemas::OperationView> saved;
    bool isChanged = false;
    bool isRebuilt = false;
    QList<OfferedCheque> offered;
    std::optional<qint64> suggested;
    QList<Components::Schemas::BranchInfo> branches;
    kit::CodeSearch<Components::Schemas::CostCentreInfo> centres;

    DateField *const dateField;
    QLabel *const numberLabel;
    AccountField *const accountField;
    QLineEdit *const centreField;
    QLabel *const centreName;
    QLineEdit *const notesField;
    LinesTable *const table;
    ChoicePopup *const popup;
    QButtonGroup *const kinds; // button 0: for collection or received; 1: cleared or issued
    QComboBox *const branchButton;
    QLabel *const author;
    QLabel *const status;
    QLabel *const totalLabel;

    // ---- Screen
    QString screenTitle() const override;
    bool hasUnsavedChanges() const override;
    QString unsavedQuestion() const override;
    std::optional<Place> place() const override;
    ScreenController *freshCopy() override;
    CommandList commands() override;
    void cancelOperation() override;

    // ---- State
    QList<Column> columns() const;
    QList<QLineEdit *> inputFields() const;
    QLineEdit *editedField() const override;
    void show(const Components::Schemas::OperationView &view);
    void refreshAll();
    QCoro::Task<void> loadOffered();
    QCoro::Task<void> loadInitial();
    QCoro::Task<void> newOperation();
    QCoro::Task<void> step(Components::Schemas::TreasuryStep step, bool quietly);
    QCoro::Task<void> cancelEditing();

    // ---- Cells and fields
    std::optional<Cell> cellPosition(const QWidget *field) const;
    QLineEdit *textField(Column column, int row);
    QString text(Column column, int row) const;
    void refresh(QLineEdit *field);
    QString statusText(const Components::Schemas::OperationView &view) const;
    void showTotal();
    void closePopups() override;
    // The offered cheques that match the typed text, in order: numbers that begin with it first, then
    // names, drawer or drawn-on texts that contain it; none already on a line.
    QList<const OfferedCheque *> candidates(const QString &typed) const;
    void textChanged(QLineEdit *field);
    // Takes the field's text into the draft; a ServerError refuses it.
    void commit(QLineEdit *field) override;
    void textEnded(QLineEdit *field) override;
    void moveRow(int step);
    void markChanged();
    void addDue(const kit::Day &until);
    QCoro::Task<void> kindChosen(int segment);
    void branchChosen(int index);
    QCoro::Task<void> showLatest();
    QCoro::Task<void> refreshNumber();
    QCoro::Task<bool> reloadOffered();
    QCoro::Task<void> submit(Components::Schemas::OperationInput input, kit::OperationDraft from);
    QCoro::Task<void> go(Components::Schemas::TreasuryStep step, bool quietly);

    // ---- Keyboard
    void moveFocus(int step) override;
    bool handleKey(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers) override;

    // ---- Commands
    bool mayVoid() const;
    bool mayPrint() const;
    QCoro::Task<void> saveOperation();
    QCoro::Task<void> voidOperation();
    QCoro::Task<void> approve();
    void edit();
    void pickAllDue();
    void deleteLine();
    QCoro::Task<void> openList();
    QCoro::Task<void> search();
    void showList(bool searching);
    void openEntry();
    void openLog();
    QCoro::Task<void> reload();

    // Where the questions are answered; tests may replace them.
    std::function<QCoro::Task<bool>(QString message, QString destructive)> askConfirm;

protected:
    void showEvent(QShowEvent *event) override;

private:
    friend class OperationCells;

    void buildView();
    void focusCell(Column column, int row);
    void fieldTaken() override { showTotal(); }
    QCoro::Task<bool> mayDiscard();
    void showChoices(QLineEdit *field, const QList<const OfferedCheque *> &found);
    void showMoreChoices();
    QCoro::Task<void> voidJob(QString reason, std::optional<kit::Day> on);
    QCoro::Task<void> approveJob();
    QCoro::Task<void> reloadAll();
    QCoro::Task<void> initialJob();

    OperationCells *cells = nullptr;
    bool isQuiet = false; // ending an edit while the screen rewrites itself
    bool isBuilt = false;
    bool isLoaded = false;
    QList<qsizetype> pending; // the places in `offered` of the matches the panel has not shown yet
    static constexpr qsizetype choicePage = 100;
    bool isExtending = false;
    quint64 numberAsked = 0; // the newest number question; older answers are dropped
};

} // namespace ui
