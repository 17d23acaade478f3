// The invoice screen: purchases, purchase returns, sales, sales returns and the quick sale of a shop
// counter, one kind per screen for its whole life, over the lines base. It shows one invoice at a time, a
// saved one read only or a draft being typed. State and construction are in InvoiceController.cpp, the
// view and the header controls in InvoiceHeader.cpp, the cells, items and header fields in
// InvoiceLines.cpp, the totals in InvoiceTotals.cpp, saving, stepping and the life of the document in
// InvoiceSaving.cpp, showing an invoice in InvoiceDisplay.cpp, the first load and the defaults in
// InvoiceLoading.cpp and the commands in InvoiceCommands.cpp.
#pragma once

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/RunningSums.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/ChoiceBar.h"
#include "AccountingUI/framework/DocumentController.h"
#include "AccountingUI/framework/PickField.h"
#include "AccountingUI/invoices/Counter.h"
#include "invoices/Records.h"
#include "items/Records.h"
#include "salespapers/Records.h"

#include <QColor>
#include <QHash>
#include <QMap>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace ui {

class AccountField;
class AccountLine;
class DateField;
class SaleButtonsView;

class InvoiceController : public DocumentScreen<InvoiceController> {
    Q_OBJECT

public:
    using C = LineColumn;
    using Kind = Components::Schemas::InvoiceKind;
    using StorePick = PickField<Components::Schemas::StoreInfo>;
    using CentrePick = PickField<Components::Schemas::CostCentreInfo>;

    // The answer of the quick sale's final question: the invoice discount and what the customer handed
    // over (none when nothing was typed).
    using FinalAnswer = ui::FinalAnswer;

    // A check box and the draft flag it shows.
    struct Box {
        QCheckBox *button = nullptr;
        std::function<bool(const kit::InvoiceDraft &)> get;
        std::function<void(kit::InvoiceDraft &, bool)> set;
    };

    // The menu gives neither an invoice nor a draft; the opener by id gives the saved invoice; conversions
    // and other screens give a ready draft (the screen then starts editing it, with one empty line more).
    InvoiceController(std::shared_ptr<kit::CompanyBooks> books, Kind kind, bool isQuick,
                      std::optional<Components::Schemas::InvoiceView> saved = std::nullopt,
                      std::optional<kit::InvoiceDraft> draft = std::nullopt, QWidget *parent = nullptr);
    ~InvoiceController() override;

    const Kind kind;
    const bool isQuick;
    kit::InvoiceDraft draft;
    std::optional<Components::Schemas::InvoiceView> saved;
    QMap<Components::Schemas::DefaultAccountKey, QString> links;
    QList<Components::Schemas::ButtonPageView> pages; // the quick sale's sale-button pages
    kit::InvoiceDraft::Sums shownSums;
    mutable kit::RunningSums running; // the draft's totals between keystrokes
    // Available quantities by item for the draft's store and day; a key without a quantity means the
    // server answered without one.
    QHash<QString, std::optional<kit::Decimal>> there;
    bool hasHeld = false;

    DateField *const dateField;
    QLineEdit *const numberField;
    QLineEdit *const referenceField;
    QLineEdit *const nameField;
    QLineEdit *const notesField;
    QLineEdit *const discountField;
    QLineEdit *const taxField;
    QLineEdit *const cashField;
    QLabel *const change;
    StorePick *storeField = nullptr; // made with the head row, once the stores are known
    AccountField *const partyField;
    AccountField *const salesmanField;
    AccountField *const cashAccountField;
    CentrePick *const centreField;
    ChoiceBar<Components::Schemas::PaymentMode> *payment = nullptr;
    ChoiceBar<Components::Schemas::TradeArea> *area = nullptr;
    ChoiceBar<Components::Schemas::TaxTreatment> *treatment = nullptr;
    QList<Box> boxes;
    QWidget *const head;
    SaleButtonsView *const saleButtons; // the quick sale's sale-button pages
    QLabel *const status;
    QLabel *const original;
    QLabel *const author;
    QLabel *const time;
    QLabel *const partyInfo;
    QLabel *const available;
    QLabel *const quantities;
    QLabel *const expenses;
    QLabel *const profit;
    QLabel *const total;
    QLabel *const lineDiscounts;
    QLabel *const discount;
    QLabel *const net;
    QLabel *const tax;
    QLabel *const grandTotal;
    QLabel *const large; // the quick sale's big amount

    bool isSaleKind() const { return kit::isSale(kind); }
    // The text key of the screen's title (its menu entry).
    static QString titleKey(Kind kind, bool isQuick);
    // The screen kind of the catalogue that makes this screen.
    static ScreenKind screenKind(Kind kind, bool isQuick);
    // The document kind text of the kind ("purchaseInvoice", "salesReturn", ...).
    static QString documentKind(Kind kind);

    // ---- State (InvoiceController.cpp)
    QString screenTitle() const override;
    QString unsavedQuestion() const override;
    std::optional<Place> place() const override;
    ScreenController *freshCopy() override;
    // The kind's permission test: "sales.<action>" or "purchases.<action>".
    bool can(const QString &action) const;
    // A saved invoice may still be changed or voided: not voided, and not handed to the tax authority
    // (no electronic record, or a refused one).
    bool isAmendable(const Components::Schemas::InvoiceView &view) const;
    QList<LineColumn> columns() const override;
    QList<LineColumn> editableColumns() const override;
    bool returnGoesToNextLine() const override { return isQuick; }
    bool alwaysOpensForm(const QString &commandId) const override {
        return isQuick && kind == Kind::sale && commandId == u"save";
    }

    // ---- View and header controls (InvoiceHeader.cpp)
    QString headerKey(LineColumn column) const override;
    void makeHeadRow();
    QList<QWidget *> headerControls() const;
    // Writes the draft into the header controls and enables or locks them by isEditing.
    void showEditingState();
    void paymentPicked(Components::Schemas::PaymentMode mode);
    void areaPicked(Components::Schemas::TradeArea picked);
    void treatmentPicked(Components::Schemas::TaxTreatment picked);
    QString statusText(const Components::Schemas::InvoiceView &view) const;
    QString electronicText(const Components::Schemas::ElectronicView &electronic) const;
    QString originalText(const kit::InvoiceDraft::Original &of) const;
    // The party's balance, credit limit and mobile; with defaults, a customer's tax, payment and salesman,
    // those of the party chosen last.
    QCoro::Task<void> showPartyInformation(bool applyDefaults);
    void showPartyLine(const QString &partyId, const Components::Schemas::InvoiceParty &found);
    // True while a customer's defaults, a sale button's item or a typed code's item are on their way: the
    // screen waits for them (keys/InputGate.h), and a save given meanwhile runs once they are in.
    bool isReadingForDraft() const { return draftReads.isReading() || sales.isReading() || isLookingUp(); }

    // ---- Cells, items and header fields (InvoiceLines.cpp)
    QList<QWidget *> headerFields() const override;
    QList<QWidget *> extraHeaderFields() const override;
    int lineCount() const override { return int(draft.lines.size()); }
    QString text(LineColumn column, int row) const override;
    LineIdentity lineID(int row) const override;
    void appendLine() override { draft.lines.append(kit::InvoiceDraft::Line()); }
    void clearLine(int row) override;
    void removeLine(int row) override;
    QCoro::Task<void> enter(Components::Schemas::ItemView item, QString typed, QUuid line) override;
    std::optional<kit::ServerError> lineProblem(int row) const override;
    void setValue(const QString &typed, LineColumn column, int row) override;
    void commitHeader(QWidget *field) override;
    void showHeader(QWidget *field) override;
    void selectionChanged(int row) override;
    // Re-prices a quick sale's lines by their quantity offers.
    // The quick sale's offer prices again: of one item's lines, or all.
    void applyOffers(const std::optional<QString> &item = std::nullopt);
    // The server's figures of an item for this invoice's store, day and party; none without a store or a
    // day, or when the request fails.
    QCoro::Task<std::optional<Components::Schemas::InvoiceItem>> lookUpItem(QString itemId,
                                                                            std::optional<QString> code);
    std::optional<kit::ServerError> belowMinimum(int row) const;
    void ticked(QAbstractButton *box);
    // Lines read from a file's bytes, under the busy flag, while editing.
    QCoro::Task<void> importLines(QByteArray file);
    QCoro::Task<void> readLines(QByteArray file);

    // ---- Totals (InvoiceTotals.cpp)
    kit::InvoiceDraft::Sums currentSums() const;
    // Whether currentSums() takes the running totals: a typed draft that shows no line's cost.
    bool keepsRunningSums() const;
    void showTotals() override;

    // ---- Saving, stepping and the life of the document (InvoiceSaving.cpp)
    // The only road by which a draft is saved: sends `sent`, the draft as it was when the save started,
    // over the credit limit when `approved`, and takes the saved invoice over what was typed meanwhile.
    QCoro::Task<void> save(kit::InvoiceDraft sent, bool approved);
    // The save under the busy run, with the one credit limit question it may meet (`SaveAnyway.h`).
    QCoro::Task<void> sendAsking(kit::InvoiceDraft sent);
    // What follows a save whatever it met: a declined credit limit question's refusal, whether held
    // invoices wait, a posted sale's serial numbers.
    QCoro::Task<void> afterSaving(std::optional<kit::ServerError> declined = std::nullopt);
    QCoro::Task<std::optional<FinalAnswer>> askFinal();
    QCoro::Task<bool> mayLeave() override;
    void cancelOperation() override;
    QCoro::Task<void> go(Components::Schemas::InvoiceStep step, bool quietly);
    QCoro::Task<void> nextHeld();
    QCoro::Task<void> refreshHeld(Components::Schemas::InvoiceView shown);
    // The document's life, which the commands run.
    QCoro::Task<void> browse(Components::Schemas::InvoiceStep step, bool quietly);
    QCoro::Task<void> newInvoice();
    void edit();
    QCoro::Task<void> saveDocument(bool hold);
    // The save once the field being typed was taken.
    QCoro::Task<void> sendDocument(bool hold);
    QCoro::Task<void> showNextHeld();

    // ---- Showing an invoice (InvoiceDisplay.cpp)
    // The saved invoice becomes the shown one and the draft is rebuilt from it; always followed by
    // redisplay().
    void showSaved(const Components::Schemas::InvoiceView &view);
    void redisplay();
    // The state label: the saved invoice's state, its e-invoice's and its colour; New before a save.
    void showStatus();
    // Orange while held, waiting or not accepted by the tax authority, red once voided.
    QColor statusColour() const;
    void showStatusColour();

    // ---- Loading and defaults (InvoiceLoading.cpp)
    QCoro::Task<void> loadScreen();
    QCoro::Task<void> loadReferenceData();
    QCoro::Task<void> finishLoading();
    void chooseCashAccount();
    std::optional<QString> userCashAccount(const QString &accountId) const;
    QCoro::Task<void> suggestNumber();
    // Whether held invoices wait: the answer the opening asked for, else asked now.
    QCoro::Task<void> checkHeldInvoices();
    // A sale button of the quick sale: the item of the button onto the last line.
    QCoro::Task<void> sell(Components::Schemas::SaleButtonView button);

    // ---- Commands (InvoiceCommands.cpp)
    CommandList commands() override;
    bool isIdle() const { return !isBusy; }
    bool isSavedIdle() const { return !isBusy && !isEditing && saved.has_value(); }
    bool isEditingIdle() const { return !isBusy && isEditing; }
    bool canSave() const { return !isBusy && isEditing && isLoaded && can(QStringLiteral("manage")); }
    bool canEdit() const { return isSavedIdle() && can(QStringLiteral("manage")) && isAmendable(*saved); }
    bool canCreate() const { return !isBusy && isLoaded && can(QStringLiteral("manage")); }

    // ---- Commands and outputs (InvoiceCommands.cpp, InvoiceOutputs.cpp)
    bool canVoid() const;
    bool hasExpensesToShow() const;
    // The expenses sheet takes rows: while editing, with no save on its way.
    bool mayTypeExpenses() const;
    bool savedIs(Components::Schemas::InvoiceStatus status) const;
    bool isSent() const; // the tax authority accepted the shown invoice
    // The item of the line being typed, else of the selected line.
    std::optional<QString> currentItemId() const override;
    void openList();
    void search();
    void openHeldList();
    void openLabels();
    QCoro::Task<void> voidInvoice();
    QCoro::Task<void> voidJob(QString reason) override;
    // Prints the shown invoice's receipt on the roll printer.
    QCoro::Task<void> issueReceipt(bool isGift);
    QCoro::Task<void> printReceiptJob(bool isGift);
    // The shown invoice's files. Those meant for paper are sent to the tax authority first when the server
    // asks for it and the user agrees.
    Produce savedFile(Components::Schemas::ReportFormat format, bool withoutPrices) const;
    QCoro::Task<QByteArray> printable(Produce produce);
    QCoro::Task<QByteArray> printedFile();
    QCoro::Task<QByteArray> fileWithoutPrices();
    QCoro::Task<QByteArray> receiptFile(bool isGift);
    void openDrawer();
    void openTurned(Kind into);
    void openQuotation();
    QCoro::Task<void> openStockOut();
    QCoro::Task<void> stockOutJob();
    QCoro::Task<void> approveInvoice();
    QCoro::Task<void> approveJob();
    QCoro::Task<void> sendElectronicInvoice();
    QCoro::Task<void> sendJob();
    QCoro::Task<void> exportInvoice();
    QCoro::Task<void> exportEmptySheet();
    QCoro::Task<void> importSheet();
    void showExpenses();
    QCoro::Task<void> showProfit();
    QCoro::Task<void> showSerials();
    void openInvoiceAttachments();
    void openHistory();
    void openDocumentEntry();
    void openStatement();
    void openCustomerPrices();
    void openItemOffers();
    void openItemCard();
    void openItemMovement();
    void stepPayment();
    void focusDiscount() { focusField(discountField); }
    void focusTax() { focusField(taxField); }
    void focusNotes() { focusField(notesField); }
    void focusField(QLineEdit *field);

    // The final payment sheet of a quick sale, given a copy of the draft; none is its cancel. Tests may
    // replace it, as they may askConfirm.
    std::function<QCoro::Task<std::optional<FinalAnswer>>(InvoiceController *screen, kit::InvoiceDraft draft)>
        finalQuestion;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildView();
    QWidget *makeTotalsArea();
    QWidget *makeQuickTotalsArea(QWidget *salesmanGroup);
    QCheckBox *makeCheckBox(const QString &key, std::function<bool(const kit::InvoiceDraft &)> get,
                            std::function<void(kit::InvoiceDraft &, bool)> set);
    // Every change of a choice or a box ends so.
    void headerChanged();
    void changedDraft();
    void partyChanged();

    // The sale buttons' items, only counted; a customer's defaults are the draft's reads, a round a choice.
    DraftReads sales;

    bool hasShown = false;
    // Whether held invoices wait, asked as the counter's opening began; taken as it ends.
    Started<bool> heldRead;
    // A fresh copy's line that was the current one, made current again once the copy has loaded.
    std::optional<int> carriedLine;
    // The party information the line under the header shows, and whose it is; a copy shows it as it is.
    std::optional<std::pair<QString, Components::Schemas::InvoiceParty>> partyShown;
    // The line in partyInfo, shown while the party field's text names the party.
    AccountLine *partyLine = nullptr;
    void showCarriedLine();
    void showSavedAgain() override;
    QCoro::Task<void> showLastQuietly() override;
    QCoro::Task<void> startNew() override { return newInvoice(); }
};

} // namespace ui
