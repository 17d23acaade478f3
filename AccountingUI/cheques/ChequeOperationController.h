// The cheque operation screen: one deposit, endorsement, return, collection or stop at a time, read only
// or open for typing. The cheques come onto its lines only from those the books offer for the kind and
// direction; a number cell suggests them as it is typed. The screen's kind is fixed for its life.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/DraftReads.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/TreasuryScreen.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class AccountField;
class ChoicePopup;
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

class ChequeOperationController
    : public TreasuryScreen<Components::Schemas::OperationView, kit::OperationDraft> {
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
    QList<OfferedCheque> offered;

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
    QString unsavedQuestion() const override;
    ScreenController *freshCopy() override;
    CommandList commands() override;
    void cancelOperation() override;

    // ---- State
    QList<Column> columns() const;
    QList<QLineEdit *> inputFields() const;
    QLineEdit *editedField() const override;
    void show(const Components::Schemas::OperationView &view) override;
    void showDraft() override { refreshAll(); }
    void refreshAll();
    void showStatus() override;
    QCoro::Task<void> loadOffered();

    // ---- Cells and fields
    std::optional<Cell> cellPosition(const QWidget *field) const;
    QLineEdit *textField(Column column, int row);
    QModelIndex newLineCell();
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
    void textEnded(QLineEdit *field, bool ends) override;
    void moveRow(int step);
    void addDue(const kit::Day &until);
    QCoro::Task<void> kindChosen(int segment);
    void branchChosen(int index);
    QCoro::Task<void> refreshNumber();
    QCoro::Task<bool> reloadOffered();
    QCoro::Task<void> submit(Components::Schemas::OperationInput input);

    // ---- Keyboard
    void moveFocus(int step) override;
    bool handleKey(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers) override;

    // ---- Commands
    void pickAllDue();
    void deleteLine() override;
    void openList(bool searching) override;

protected:
    void showEvent(QShowEvent *event) override;
    QString documentKind() const override;
    QString historyTitle() const override { return screenTitle(); }
    void startDraft() override;
    QCoro::Task<void> newStarted() override;
    void editingStarted() override;
    QCoro::Task<void> saveDocument() override;
    QCoro::Task<QByteArray> savedPdf() override;
    QCoro::Task<Components::Schemas::OperationView> neighbour(Components::Schemas::TreasuryStep step,
                                                              std::optional<QString> from) override;
    QCoro::Task<Components::Schemas::OperationView> savedAgain(QString id) override;
    QCoro::Task<Components::Schemas::OperationView> voidOnServer(Components::Schemas::OperationView view,
                                                                 QString reason,
                                                                 std::optional<kit::Day> on) override;
    QCoro::Task<Components::Schemas::OperationView>
    approveOnServer(Components::Schemas::OperationView view) override;
    QCoro::Task<void> reloadOwn() override;
    QCoro::Task<void> reloadTyped() override;

private:
    friend class OperationCells;

    void buildView();
    void focusCell(Column column, int row);
    void fieldTaken() override { showTotal(); }
    QLineEdit *refusedField(const kit::ServerError &error) const override;
    void showChoices(QLineEdit *field, const QList<const OfferedCheque *> &found);
    void showMoreChoices();

    OperationCells *cells = nullptr;
    bool isQuiet = false; // ending an edit while the screen rewrites itself
    bool isBuilt = false;
    QList<qsizetype> pending; // the places in `offered` of the matches the panel has not shown yet
    static constexpr qsizetype choicePage = 100;
    bool isExtending = false;
    quint64 numberAsked = 0; // the newest number question; older answers are dropped
    DraftReads offeredReads; // the loads of the offered cheques on their way
};

} // namespace ui
