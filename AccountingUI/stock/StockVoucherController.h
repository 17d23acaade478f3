// The stock voucher screen: stock brought in, taken out, moved between two stores, counted or written off,
// one kind per screen for its whole life. It shows one voucher at a time, a saved one read only or a draft
// being typed, over the lines base. State and layout are in StockVoucherController.cpp, the header fields
// and the flow of vouchers from the books in StockVoucherHeader.cpp, the lines in StockVoucherLines.cpp and
// the commands in StockVoucherCommands.cpp.
#pragma once

#include "AccountingKit/drafts/StockDraft.h"
#include "AccountingUI/framework/DocumentController.h"
#include "AccountingUI/framework/PickField.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "items/Records.h"
#include "stock/Records.h"

#include <memory>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;

namespace ui {

class AccountField;
class DateField;

class StockVoucherController : public DocumentScreen<StockVoucherController> {
    Q_OBJECT

public:
    using C = LineColumn;
    using StorePick = PickField<Components::Schemas::StoreInfo>;
    using CentrePick = PickField<Components::Schemas::CostCentreInfo>;

    // The menu gives neither a voucher nor a draft; the opener by id gives the saved voucher; screens that
    // hand over a ready draft give it (the screen then starts editing it, with one empty line more).
    StockVoucherController(std::shared_ptr<kit::CompanyBooks> books,
                           Components::Schemas::StockVoucherKind kind,
                           std::optional<Components::Schemas::StockVoucherView> saved = std::nullopt,
                           std::optional<kit::StockDraft> draft = std::nullopt, QWidget *parent = nullptr);
    ~StockVoucherController() override;

    const Components::Schemas::StockVoucherKind kind;
    kit::StockDraft draft;
    std::optional<Components::Schemas::StockVoucherView> saved;

    DateField *const dateField;
    QLineEdit *const numberField;
    StorePick *storeField = nullptr;   // made with the head row, once the stores are known
    StorePick *toStoreField = nullptr; // shown for transfers only
    AccountField *const partyField;
    AccountField *const salesmanField;
    CentrePick *const centreField;
    QButtonGroup *const valuations; // button 0 purchase price, 1 sale price
    QLineEdit *const notesField;
    QWidget *const head;
    QLabel *const status;
    QLabel *const author;
    QLabel *const entered;
    QLabel *const total;
    QLabel *const withTax;
    QLabel *const tax;
    QLabel *const quantities;
    QLabel *const bonuses;

    bool has(C column) const { return columns().contains(column); }
    bool hasParty() const;
    bool isCount() const { return kind == Components::Schemas::StockVoucherKind::count; }
    bool isTransfer() const { return kind == Components::Schemas::StockVoucherKind::transfer; }
    // The text key of the kind's title (its menu entry).
    static QString titleKey(Components::Schemas::StockVoucherKind kind);
    // The document kind text of the kind ("stockIn", "stockOut", ...).
    static QString documentKind(Components::Schemas::StockVoucherKind kind);

    // ---- Screen (StockVoucherController.cpp)
    QString screenTitle() const override;
    QString unsavedQuestion() const override;
    std::optional<Place> place() const override;
    ScreenController *freshCopy() override;
    CommandList commands() override;

    void buildHead();
    // Every part of the screen after the draft, the saved voucher or the editing state changed as a whole.
    void showState();
    // The state label: the saved voucher's state, New before a save.
    void showStatus();
    QCoro::Task<void> start();
    // A new voucher after the question before discarding; the date takes the keys.
    QCoro::Task<void> newVoucher();

    // ---- Header and loading (StockVoucherHeader.cpp)
    QList<QWidget *> headerFields() const override;
    QList<QWidget *> extraHeaderFields() const override { return {notesField}; }
    void commitHeader(QWidget *field) override;
    void showHeader(QWidget *field) override;
    QList<QWidget *> headerControls() const;
    StorePick *makeStorePicker();
    QCoro::Task<void> suggestNumber();
    void take(const Components::Schemas::StockVoucherView &view);
    QCoro::Task<void> loadLists();
    QCoro::Task<void> reloadSaved(Components::Schemas::StockVoucherView shown);
    QString statusText(const Components::Schemas::StockVoucherView &view) const;
    QCoro::Task<void> step(Components::Schemas::StockStep to, bool quiet);
    QCoro::Task<void> save(Components::Schemas::StockVoucherInput input);

    // ---- Lines (StockVoucherLines.cpp)
    QList<LineColumn> columns() const override;
    QList<LineColumn> editableColumns() const override;
    QString headerKey(LineColumn column) const override;
    int lineCount() const override { return int(draft.lines.size()); }
    QString text(LineColumn column, int row) const override;
    LineIdentity lineID(int row) const override;
    void appendLine() override { draft.lines.append(kit::StockDraft::Line()); }
    void clearLine(int row) override;
    void removeLine(int row) override;
    QCoro::Task<void> enter(Components::Schemas::ItemView item, QString typed, QUuid line) override;
    std::optional<kit::ServerError> lineProblem(int row) const override;
    void setValue(const QString &typed, LineColumn column, int row) override;
    // A typed amount into the line; `unchanged` when the text is what the cell showed.
    void applyValue(kit::StockDraft::Line &line, const kit::Decimal &value, bool blank, bool unchanged,
                    LineColumn column);
    bool skipsColumn(LineColumn column, int row) const override;
    void showTotals() override;
    void valuationChosen(int segment);
    // The quantity on hand for a line of a count in the draft's store on its day, without what this
    // voucher itself moved once it is saved; none when it cannot be asked or the lookup failed (which the
    // message line says).
    QCoro::Task<std::optional<kit::Decimal>> onHand(kit::StockDraft::Line line);
    // The pieces in one unit of the line: a line read from a saved voucher learns them from its code.
    QCoro::Task<std::optional<kit::Decimal>> piecesOf(kit::StockDraft::Line line);
    // Asks the figures of every line holding one again, after the day or the store changed; a later call
    // takes over from an earlier one still on its way, whose answers are then dropped. Under a wait of the
    // input gate through which typing goes on, and which keeps a save until the figures came.
    QCoro::Task<void> refreshOnHand();
    // True while on-hand figures are on their way.
    bool isReadingFigures() const { return draftReads.isReading(); }
    // Before a save: a counted line whose on-hand figure is missing would go out as a quantity of 0.
    void checkCounts() const;
    QCoro::Task<void> readLines(QByteArray file);
    QCoro::Task<void> importLines(QByteArray file);

    // ---- Commands (StockVoucherCommands.cpp)
    bool isSavedIdle() const { return !isBusy && !isEditing && saved.has_value(); }
    bool isPosted() const;
    bool isConverted() const;
    // A saved voucher that Edit may open: posted and not converted.
    bool isSavedEditable() const { return isPosted() && !isConverted(); }
    std::optional<QString> currentItemId() const override;
    QCoro::Task<void> goTo(Components::Schemas::StockStep to, bool quiet);
    QCoro::Task<void> saveVoucher();
    QCoro::Task<void> voidVoucher();
    void edit();
    void search();
    QCoro::Task<void> toSale();
    void openConverted();
    void openLabels();
    QCoro::Task<void> importSheet();
    void focusNotes();
    QCoro::Task<void> openSerials();
    void openHistory();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The sums of the totals row, counted whole when the lines are replaced and then moved by each
    // changed line, so that a keystroke in a long voucher does not add every line again.
    struct Figures {
        kit::Decimal total;
        kit::Decimal tax;
        kit::Decimal quantity;
        kit::Decimal bonus;
    };
    Figures figuresOf(const kit::StockDraft::Line &line) const;
    void recount();
    void moved(const Figures &before, const kit::StockDraft::Line &after);
    Figures sums;

    void buildView();
    void changedDraft();
    QCoro::Task<void> voidJob(QString reason) override;

    QWidget *centreRow = nullptr;
    bool hasShown = false;
    // The wait of the figures' round on its way, held by its read: a newer round ends it, and a save no
    // longer waits for answers that are to be dropped.
    std::weak_ptr<InputGate::Wait> figuresWaiting;
    void showSavedAgain() override;
    QCoro::Task<void> showLastQuietly() override;
    QCoro::Task<void> startNew() override { return newVoucher(); }
};

} // namespace ui
