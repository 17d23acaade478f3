// The order screen: quotations, supplier orders and delivery orders, one kind per screen for its whole life.
// It shows one order at a time, a saved one read only or a draft being typed, over the lines base. State,
// construction, the full refresh and the first display are in OrderController.cpp, the view with its bars
// and totals in OrderHeaderLayout.cpp, the header fields in OrderHeader.cpp, the lines in OrderLines.cpp
// and the commands and the flow of orders from the books in OrderCommands.cpp.
#pragma once

#include "AccountingKit/drafts/OrderDraft.h"
#include "AccountingKit/drafts/RunningSums.h"
#include "AccountingUI/framework/ChoiceBar.h"
#include "AccountingUI/framework/DocumentController.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "items/Records.h"
#include "orders/Records.h"
#include "stock/Records.h"

#include <functional>
#include <optional>

#include <QLineEdit>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui {

class AccountField;
class DateField;

class OrderController : public DocumentScreen<OrderController> {
    Q_OBJECT

public:
    using C = LineColumn;

    // The menu gives neither an order nor a draft; the opener by id gives the saved order; a conversion
    // gives a ready draft (the screen then starts editing it, with one empty line more).
    OrderController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::OrderKind kind,
                    std::optional<Components::Schemas::OrderView> saved = std::nullopt,
                    std::optional<kit::OrderDraft> draft = std::nullopt, QWidget *parent = nullptr);
    ~OrderController() override;

    const Components::Schemas::OrderKind kind;
    kit::OrderDraft draft;
    std::optional<Components::Schemas::OrderView> saved;

    DateField *const dateField;
    QLineEdit *const numberField;
    AccountField *const partyField;
    QLineEdit *const attentionField;
    QLineEdit *const subjectField;
    QLineEdit *const notesField;
    QLabel *const status;
    QLabel *const author;
    QLabel *const total;
    QLabel *const discount;
    QLabel *const net;
    QLabel *const tax;
    QLabel *const grandTotal;

    bool isQuotation() const { return kind == Components::Schemas::OrderKind::quotation; }
    bool isDelivery() const { return kind == Components::Schemas::OrderKind::delivery; }
    // The text key of the kind's title (its menu entry).
    static QString titleKey(Components::Schemas::OrderKind kind);
    // The permission of the kind's area with the given suffix ("manage", "void").
    bool may(const QString &suffix) const;
    bool isConvertible() const;

    // ---- Screen (OrderController.cpp)
    QString screenTitle() const override;
    QString unsavedQuestion() const override;
    std::optional<Place> place() const override;
    ScreenController *freshCopy() override;
    CommandList commands() override;

    // Every part of the screen after the draft, the saved order or the editing state changed as a whole.
    void showAll();
    // The state label: the saved order's state, New before a save.
    void showStatus();
    // A saved order that Edit may open: one not voided.
    bool isSavedEditable() const;
    QCoro::Task<void> firstDisplay();
    using DocumentController::show; // an error on the message line
    // A saved order on screen: not editing, the draft rebuilt from it.
    void show(const Components::Schemas::OrderView &view);

    // ---- Lines (OrderLines.cpp: columns, cells, typing and the running sums; OrderLineFill.cpp: the
    // supplier's items, lines read from a file and the shown order checked again on reappearing)
    QList<LineColumn> columns() const override;
    QList<LineColumn> editableColumns() const override;
    QString headerKey(LineColumn column) const override;
    int lineCount() const override { return int(draft.goods.lines.size()); }
    QString text(LineColumn column, int row) const override;
    LineIdentity lineID(int row) const override;
    void appendLine() override;
    void clearLine(int row) override;
    void removeLine(int row) override;
    void setValue(const QString &typed, LineColumn column, int row) override;
    // The item found for a typed code: the customer's price on a quotation, the quantity at hand on a
    // supplier order.
    QCoro::Task<void> enter(Components::Schemas::ItemView item, QString typed, QUuid line) override;
    std::optional<kit::ServerError> lineProblem(int row) const override;
    // The goods' sums, kept as running sums: a typed cell moves them by its own line only. Their `lines`
    // stay empty unless the order has a discount, which spreads over every line.
    kit::InvoiceDraft::Sums lineSums() const;
    kit::Decimal lineQuantity() const;
    void showTotals() override;
    // The all-items button: the supplier's active items added to the order.
    void askAllItems();
    QCoro::Task<void> addSupplierItems();
    // The line import command: a file asked for and read into lines.
    QCoro::Task<void> importSheet();
    // The field being typed into is taken first; a refused value stops the reading.
    QCoro::Task<void> readLines(QByteArray file);
    // Back on screen: the shown order read again, and shown anew when it changed meanwhile.
    void recheckShown();
    QCoro::Task<void> recheck(Components::Schemas::OrderView shown);

    // ---- Commands and the flow of orders (OrderCommands.cpp)
    // False when the stores or item lists could not be read: the failure stays shown and nothing else loads.
    QCoro::Task<bool> load();
    // The order a step away shown; `asked`, when started, is that read already on its way.
    QCoro::Task<void> fetch(Components::Schemas::InvoiceStep step, bool quietly,
                            Started<Components::Schemas::OrderView> asked = {});
    QCoro::Task<void> go(Components::Schemas::InvoiceStep step, bool quietly);
    QCoro::Task<void> newOrder();
    void edit();
    QCoro::Task<void> saveOrder();
    // Sends the input and shows the saved order.
    QCoro::Task<void> save(Components::Schemas::OrderInput input);
    QCoro::Task<void> voidOrder();
    // The profit sheet of the shown order, fetched under the busy run.
    QCoro::Task<void> showProfit();
    void toInvoice();
    void toVoucher();
    void openConverted();
    void openHistory();
    std::optional<QString> currentItemId() const override;

    // ---- Header fields, bars, totals and the view (OrderHeader.cpp, OrderHeaderLayout.cpp)
    QLineEdit *const invoiceField = new QLineEdit;
    QLineEdit *const termsField = new QLineEdit;
    QLineEdit *const deliveryField = new QLineEdit;
    QLineEdit *const validityField = new QLineEdit;
    QLineEdit *const discountField = new QLineEdit;
    QLineEdit *const taxField = new QLineEdit;
    AccountField *const salesmanField = makeAccountField();
    CentrePick *const centreField = makeCentreField();
    StorePick *storeField = nullptr; // made with the heading row, again once the stores are known
    ChoiceBar<Components::Schemas::PaymentMode> *payment = nullptr;
    ChoiceBar<Components::Schemas::TaxTreatment> *treatment = nullptr;
    QCheckBox *includeTax = nullptr;
    QPushButton *allItems = nullptr;
    QWidget *const head = new QWidget;
    QLabel *const time = makeLabel();
    QLabel *const quantities = makeLabel();

    // Every header field, placed or not, in one fixed order.
    QList<QWidget *> headerFieldsInOrder() const;
    QList<QWidget *> headerFields() const override;
    QList<QWidget *> extraHeaderFields() const override;
    void commitHeader(QWidget *field) override;
    void showHeader(QWidget *field) override;
    // Shows every header field but the one being typed into and sets what may be edited.
    void showHeaderFields();
    QCoro::Task<void> suggestNumber();
    // A quotation's customer brings its tax kind and salesman: those of the customer chosen last.
    QCoro::Task<void> applyPartyDefaults();
    // True while a customer's defaults are on their way; a save waits for them.
    bool isReadingDefaults() const { return draftReads.isReading(); }
    void paymentPicked(Components::Schemas::PaymentMode mode);
    void treatmentPicked(Components::Schemas::TaxTreatment picked);
    void ticked();
    void buildHeading();
    QString statusText(const Components::Schemas::OrderView &view) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildView();
    QWidget *makeFooter();
    AccountField *makeAccountField() const;
    CentrePick *makeCentreField() const;
    static QLabel *makeLabel();
    void headerChanged();
    QCoro::Task<void> loadLists();
    QCoro::Task<void> voidJob(QString reason) override;

    bool hasShown = false;
    // The kind's last order, asked beside the stores and units as the screen opens; taken once they are.
    Started<Components::Schemas::OrderView> lastRead;
    void showSavedAgain() override;
    QCoro::Task<void> showLastQuietly() override;
    QCoro::Task<void> startNew() override { return newOrder(); }

    // ---- Lines (OrderLines.cpp, OrderLineFill.cpp)
    // The goods' totals between keystrokes, told of each line changed through putLine() and takeLine().
    mutable kit::RunningSums running{kit::RunningSums::Changes::told};
    // Every change of one line goes through these, so that the sums follow it: the line put at the
    // row (appended at the end), or the row removed.
    void putLine(qsizetype row, kit::InvoiceDraft::Line line);
    void takeLine(qsizetype row);
    QCoro::Task<void> readJob(QByteArray file);
    QCoro::Task<void> fillJob();
};

} // namespace ui
