// The receipt and payment voucher screen: one voucher at a time, read only or open for typing, with its
// amounts grid, the cheques table and, on a compound payment, the account lines table. The screen owns its
// two tables; a cell gets an editor only while it is typed into, and every editor and header field runs
// its keys through the screen's keyboard cycle.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/TreasuryScreen.h"
#include "accounts/Records.h"

#include <QMap>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class AccountField;
class AccountLine;
class ChoicePopup;
class VoucherCells;

class VoucherController : public TreasuryScreen<Components::Schemas::VoucherView, kit::VoucherDraft> {
    Q_OBJECT

public:
    // The cells of the cheques table, then those of the lines table.
    enum class Column {
        date,
        number,
        amount,
        drawnOn,
        drawer,
        bank,
        bankName,
        payee,
        lineAmount,
        lineAccount,
        lineName,
        lineNotes,
        lineCentre,
    };
    static QString rawValue(Column column);
    static bool isLineColumn(Column column);

    struct Cell {
        Column column{};
        int row = 0;
        bool operator==(const Cell &) const = default;
    };

    VoucherController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::VoucherKind kind,
                      std::optional<Components::Schemas::VoucherView> saved = std::nullopt,
                      std::optional<kit::VoucherDraft> draft = std::nullopt, QWidget *parent = nullptr);
    ~VoucherController() override;

    const Components::Schemas::VoucherKind kind;
    QStringList bankNames;
    QMap<Components::Schemas::DefaultAccountKey, QString> links;
    kit::AccountSearch banks;
    QList<Components::Schemas::PartyBranchInfo> partyBranches;

    QLabel *const numberLabel;
    QLineEdit *const referenceField;
    QLineEdit *const centreField;
    QLabel *const centreName;
    QLineEdit *const totalField;
    QLineEdit *const cashField;
    QLineEdit *const otherField;
    QLineEdit *const chequesField;
    AccountField *const partyField;
    AccountField *const cashAccountField;
    AccountField *const otherAccountField;
    AccountField *const collectorField;
    QLabel *const chequeAccountLabel;
    QLineEdit *const percentField;
    QLabel *const commissionLabel;
    QLabel *const balanceLabel;
    QComboBox *const partyBranchButton;
    QButtonGroup *const compoundChoice; // button 0 simple, 1 compound
    QLabel *const partyLabel;
    LinesTable *const linesTable;
    QWidget *const linesView;
    QLabel *const linesSum;
    QLineEdit *const paidToField;
    QLineEdit *const notesField;
    LinesTable *const table; // the cheques
    ChoicePopup *const popup;
    QComboBox *const branchButton;
    QLabel *const authorLabel;
    QLabel *const status;
    QLabel *const chequesTotal;

    bool isReceipt() const { return kind == Components::Schemas::VoucherKind::receipt; }

    // ---- Screen
    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    CommandList commands() override;
    void cancelOperation() override;

    void show(const Components::Schemas::VoucherView &view) override;
    void showDraft() override { refresh(false); }
    void showStatus() override;
    QList<Column> editableColumns(Column of) const;
    QList<QLineEdit *> amountFields() const;
    QList<AccountField *> accountFields() const;
    QList<QLineEdit *> textFields() const;
    QLineEdit *editedField() const override;

    // ---- Layout and focus
    void closePopups() override;
    void moveFocus(int step) override;
    QList<QLineEdit *> headerFields() const;
    QList<QLineEdit *> trailingFields() const;
    bool hasCheques() const;
    // The default accounts, read as the voucher opens unless a copy carried them.
    QCoro::Task<void> openingReads() override;
    QCoro::Task<void> loadBankNames();

    // ---- Display
    void refresh(bool stateOnly);
    void showField(QLineEdit *field);
    QString text(Column column, int row) const;
    QString placeholder(Column column, int row) const;
    std::optional<Cell> cellPosition(const QWidget *field) const;
    void showCompound();
    // The balance's room, kept while the party's field names the account whose balance is read.
    void showBalanceRoom();
    QString stateText(const Components::Schemas::VoucherView &view) const;
    void showNumber();
    bool isSameYear(const Components::Schemas::VoucherView &view) const;
    void showTotals();
    QString commissionText(const Components::Schemas::VoucherView &view) const;
    std::optional<Components::Schemas::AccountInfo>
    linkedAccount(Components::Schemas::DefaultAccountKey key) const;
    std::optional<Components::Schemas::AccountInfo> activeAccount(const QString &id) const;
    std::optional<Components::Schemas::AccountInfo> userCashAccount() const;
    QCoro::Task<void> suggestNumber();
    QCoro::Task<void> loadPartyInfo();

    // ---- Editing
    int rowCount(const LinesTable *of) const;
    QLineEdit *textField(Column column, int row);
    // Checks the typed text of the field and takes it into the draft; a ServerError refuses it.
    void commit(QLineEdit *field) override;
    void textChanged(QLineEdit *field);
    void textEnded(QLineEdit *field, bool ends) override;
    bool handleKey(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers) override;
    void moveInTable(int step, Column column, int row);
    QModelIndex newLineCell(bool lineTable);
    void moveRow(int step);
    void revert(QLineEdit *field);
    void compoundChosen(int segment);
    void branchChosen(int index);
    void partyBranchChosen(int index);
    // The amount cell whose text was refused when it lost the focus: shown as typed, it blocks the save
    // until it is typed again or reverted.
    struct Refusal {
        Cell cell;
        QString text;
        kit::ServerError error;
    };
    std::optional<Refusal> refused;

    // ---- Commands
    void openList(bool withSearch) override;
    QCoro::Task<void> printCheques();
    QCoro::Task<void> saveDocument() override;
    void deleteLine() override;
    void openStatement();
    void focusNotes();
    void openAttachments();

    bool mayPrintCheques() const;

protected:
    void showEvent(QShowEvent *event) override;
    QString documentKind() const override;
    QString historyTitle() const override;
    void startDraft() override;
    QCoro::Task<void> newStarted() override;
    QCoro::Task<QByteArray> savedPdf() override;
    QCoro::Task<Components::Schemas::VoucherView> neighbour(Components::Schemas::TreasuryStep step,
                                                            std::optional<QString> from) override;
    QCoro::Task<Components::Schemas::VoucherView> savedAgain(QString id) override;
    QCoro::Task<Components::Schemas::VoucherView>
    voidOnServer(Components::Schemas::VoucherView view, QString reason, std::optional<kit::Day> on) override;
    QCoro::Task<Components::Schemas::VoucherView>
    approveOnServer(Components::Schemas::VoucherView view) override;
    QCoro::Task<void> reloadOwn() override;
    QCoro::Task<void> reloadTyped() override;

private:
    friend class VoucherCells;

    LinesTable *tableOf(Column column) const;
    VoucherCells *modelOf(const LinesTable *of) const;
    void focusCell(Column column, int row);
    void fieldTaken() override { showTotals(); }
    void commitCell(QLineEdit *field, Cell cell);
    void commitHeader(QLineEdit *field);
    std::optional<Components::Schemas::AccountInfo> resolveAccount(QLineEdit *field, const QString &error,
                                                                   const kit::AccountSearch &among);
    std::optional<Components::Schemas::CostCentreInfo> resolveCentre(QLineEdit *field, const QString &error);
    kit::AccountSearch payeeAccounts() const;
    const kit::AccountSearch &allAccounts();
    void suggestIn(QLineEdit *field);
    bool isDiscardDeclined();
    // The save of the draft as it stands, repeated cheques not allowed, the field being typed taken first;
    // none, with the refusal shown, when the draft does not make its input.
    using Sent = Components::Schemas::VoucherInput;
    std::optional<Sent> takeDraft();
    QLineEdit *refusedField(const kit::ServerError &error) const override;
    // Sends the input, repeated cheques allowed or not, and shows the saved voucher.
    QCoro::Task<void> save(Sent sent, bool repeats);
    // The save under the busy run, with the one repeated-cheque question it may meet (`SaveAnyway.h`).
    QCoro::Task<void> sendAsking(Sent sent);
    QCoro::Task<void> chequePaperJob(kit::ChequeChoices choices);
    void buildView();

    VoucherCells *cheques;
    VoucherCells *lines;
    // The party's balance in balanceLabel, shown while the party field's text names the party.
    AccountLine *balanceLine;
    std::optional<kit::AccountSearch> lineAccounts;
    bool isQuiet = false; // ending an edit while the screen rewrites itself
    bool isBuilt = false;
    bool hasNames = false; // the bank names asked for
};

} // namespace ui
