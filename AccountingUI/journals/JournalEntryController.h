// The journal entry screen: a header of number, day, branch and description, the lines of account,
// description, debit, credit, branch and cost centre with suggestions under the cell being typed, live
// totals, and the entry's life on the server: save, approve, post, void, step, reload and lines read from a
// file. The draft is the screen's own; the books are its only road to the server.
#pragma once

#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingKit/drafts/JournalDraft.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/OpeningCopy.h"
#include "journals/Records.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class DateField;

class JournalEntryController : public LinesController, public OpeningCopy {
    Q_OBJECT

public:
    using C = LineColumn;

    // With a saved entry the screen shows it at once; without one it starts a new entry.
    explicit JournalEntryController(std::shared_ptr<kit::CompanyBooks> books,
                                    std::optional<Components::Schemas::JournalView> saved = std::nullopt,
                                    QWidget *parent = nullptr);

    kit::JournalDraft draft;
    std::optional<Components::Schemas::JournalView> saved;
    // Opened from the menu: the newest entry is fetched as the screen opens, on its first showing.
    bool loadsLastWhenShown = false;

    QLineEdit *const numberField;
    DateField *const dateField;
    QLineEdit *const descriptionField;
    QComboBox *const branchButton;
    ChoicePopup *const popup;
    QLabel *const monthLabel;
    QLabel *const authorLabel;
    QLabel *const status;
    QLabel *const debitTotal;
    QLabel *const creditTotal;
    QLabel *const difference;
    // The number proposed for the draft's day.
    std::optional<qint64> suggested;

    // A new unsaved entry: the given draft (counted as changed), or an empty one on the day (the working
    // day by default) of the kind.
    void start(std::optional<kit::JournalDraft> prepared, std::optional<kit::Day> on,
               Components::Schemas::EntryKind kind);
    // The newest saved entry, shown only while the screen is untouched, under the busy wrapper: a company
    // without entries keeps the new one quietly, a read that fails says so on the message line.
    QCoro::Task<void> loadLast();
    // Shows the saved entry, not editing; the caller refreshes the fields.
    void showJournal(const Components::Schemas::JournalView &view);
    // Ends an edit without saving, asking first when something would be lost.
    QCoro::Task<void> cancelEditing();
    QCoro::Task<void> suggestNumber();
    void refreshFields();
    void updateJournalTotals();
    bool mayEdit() const;
    // Takes the text being edited, refusing it silently.
    void commitCurrent();

    bool isSavedIdle() const;
    bool canVoid() const;
    bool canApprove() const;
    bool canPost() const;
    // The account of the line being edited, else of the selected line.
    std::optional<Components::Schemas::AccountInfo> lineAccount() const;

    // The server's side of the commands.
    QCoro::Task<void> saveEntry(Components::Schemas::JournalInput input);
    QCoro::Task<void> approveEntry();
    QCoro::Task<void> postEntry();
    QCoro::Task<void> voidEntry(QString reason, std::optional<kit::Day> on);
    QCoro::Task<void> go(Components::Schemas::JournalStep step);
    QCoro::Task<void> showNewest();
    QCoro::Task<void> reloadReferences();
    QCoro::Task<void> readLines(QByteArray file);
    kit::JournalDraft::Line line(const Components::Schemas::JournalFileLine &read) const;

    // ---- The screen
    CommandList commands() override;
    QString screenTitle() const override;
    bool hasUnsavedChanges() const override;
    QString unsavedQuestion() const override;
    std::optional<Place> place() const override;
    ScreenController *freshCopy() override;
    void cancelOperation() override;

    // ---- The lines
    QList<LineColumn> columns() const override;
    QList<LineColumn> editableColumns() const override;
    QList<QWidget *> headerFields() const override;
    int lineCount() const override { return int(draft.lines.size()); }
    QString headerKey(LineColumn column) const override;
    QString text(LineColumn column, int row) const override;
    LineIdentity lineID(int) const override { return {}; }
    void appendLine() override { draft.lines.append(kit::JournalDraft::Line()); }
    bool isEmptyLine(int row) const override { return draft.lines[row].isEmpty(); }
    void clearLine(int row) override;
    void removeLine(int row) override;
    void setValue(const QString &typed, LineColumn column, int row) override;
    void commitHeader(QWidget *field) override;
    void showHeader(QWidget *field) override;
    void showTotals() override { updateJournalTotals(); }
    bool takesValues(int) const override { return true; }
    int columnWidth(LineColumn column) const override;
    void cellTyped(QLineEdit *field, CellPosition cell) override;
    bool suggestionKey(QLineEdit *field, int key) override;
    void moveInTable(int step, LineColumn column, int row, bool newLine) override;
    void closePopups() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    static bool sameMonth(const std::optional<kit::Day> &a, const std::optional<kit::Day> &b);
    using Centres = kit::CodeSearch<Components::Schemas::CostCentreInfo>;
    using Branches = kit::CodeSearch<Components::Schemas::BranchInfo>;

    void buildView();
    void rebuildSearches();
    // The opening, under the input gate's opening wait (keys/OpeningInput.h): the newest entry where the
    // screen reads it, a new one's number.
    QCoro::Task<void> open();
    void showStatus();
    void updateMonthLabel();
    void branchChosen(int index);
    void setAmount(const kit::Decimal &value, LineColumn column, int row);
    QString branchCode(const std::optional<QString> &id) const;
    QCoro::Task<bool> mayDiscard();
    // A step to another entry, or a new one when none is given, after the question before discarding.
    QCoro::Task<void> step(std::optional<Components::Schemas::JournalStep> to);
    QCoro::Task<void> reload();
    QCoro::Task<void> save();
    QCoro::Task<void> voidAction();
    QCoro::Task<void> importLines();
    QCoro::Task<void> readLinesJob(QByteArray file);
    QCoro::Task<void> guarded(QCoro::Task<Components::Schemas::JournalView> call);
    // Approving, posting and voiding: the saved entry changed on the server under the busy flag.
    QCoro::Task<void> changeSaved(
        std::function<QCoro::Task<Components::Schemas::JournalView>(Components::Schemas::JournalView)> call);
    void edit();
    void openStatement();
    void openList(bool withSearch);

    QList<Components::Schemas::BranchInfo> branches;
    kit::AccountSearch search;
    Centres centreSearch;
    Branches branchSearch;
    bool isRefreshing = false;
    bool hasShown = false;
    // The opening could not read the newest entry: F5 reads it again over the new entry left in its place.
    bool missedNewest = false;
    // The draft's sums as last counted: a whole count when the draft is replaced, then moved by each
    // amount typed, so that a keystroke in a long entry does not add up every line again. Exact: the
    // amounts are decimals.
    kit::Decimal debits;
    kit::Decimal credits;
    void recount();
};

} // namespace ui
