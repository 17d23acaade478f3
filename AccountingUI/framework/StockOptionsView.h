// The form of every option of a stock report: the text, the supplier, two stores, purchase price, sale price
// and quantity ranges, the tax percent, an idle period, seven conditions, an entry of each item list, the
// item kind, the location and the foreign number. It edits a copy and hands the result back; the stock
// report and the order-by-sales report present it alike.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/FormSheet.h"
#include "accounts/Records.h"
#include "items/Records.h"

#include <QMap>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

// The bar the stock reports share (the stock report, the order by sales): the text, the store, what is
// shown and the order, with the note that further options are chosen.
struct StockBar {
    QLineEdit *text = nullptr;
    QComboBox *store = nullptr;
    QComboBox *show = nullptr;
    QComboBox *sort = nullptr;
    QLabel *more = nullptr;

    // The items of the show and sort choices, and the note's colour.
    void fill() const;
    // The options into the bar: all, then each store; a store asked for that is not among them shows all.
    void showOptions(const kit::StockOptions &options,
                     const QList<Components::Schemas::StoreInfo> &stores) const;
    // The bar into the options. Without the stores the choice offers only all: the store asked for stays.
    void readOptions(kit::StockOptions &options, const QList<Components::Schemas::StoreInfo> &stores) const;
    // The bar's views in order, each choice after its caption, the note last.
    QList<QWidget *> views() const;
};

// The stores and item lists the bar and the options form offer; a list that fails to load is empty.
struct StockChoices {
    QList<Components::Schemas::StoreInfo> stores;
    QList<Components::Schemas::ItemListInfo> lists;
};
QCoro::Task<StockChoices> readStockChoices(std::shared_ptr<kit::CompanyBooks> books);
// A stock screen's stores and item lists into `stores` and `lists`, members of `screen`: those handed it (a
// copy's, from its original), else read. False, writing nothing, when the screen went meanwhile.
QCoro::Task<bool> takeStockChoices(QPointer<QObject> screen, std::optional<StockChoices> handed,
                                   std::shared_ptr<kit::CompanyBooks> books,
                                   QList<Components::Schemas::StoreInfo> *stores,
                                   QList<Components::Schemas::ItemListInfo> *lists);

class AccountText;
class DateField;
class StorePicker;

class StockOptionsView : public FormSheet {
    Q_OBJECT

public:
    // Called with the new options, or with none when cancelled.
    using Done = std::function<void(std::optional<kit::StockOptions>)>;

    StockOptionsView(QWidget *parent, kit::StockOptions options, QList<Components::Schemas::StoreInfo> stores,
                     QList<Components::Schemas::ItemListInfo> lists,
                     QList<Components::Schemas::AccountInfo> accounts, Done done);

    QLineEdit *const textField;
    AccountText *const supplierField;
    StorePicker *const store1;
    StorePicker *const store2;
    // The typed amounts by name: "purchaseFrom", "purchaseTo", "saleFrom", "saleTo", "stockFrom",
    // "stockTo" and "tax".
    QMap<QString, QLineEdit *> ranges;
    DateField *const idleFrom;
    DateField *const idleTo;
    QMap<QString, QCheckBox *> conditions; // by the options' field name
    QMap<Components::Schemas::ItemListKind, QComboBox *> listPickers;
    QComboBox *const kindPicker;
    QLineEdit *const location;
    QLineEdit *const foreignNumber;

    // The options as the form holds them; the first field that does not read throws its error.
    kit::StockOptions chosen() const;
    // One typed amount of the named range: none when blank; a leading minus only in the quantity range.
    static std::optional<kit::Decimal> amount(const QString &name, const QString &text);

    // The condition names, in the form's order; the item-list kinds likewise.
    static const QStringList &conditionNames();
    static const QList<Components::Schemas::ItemListKind> &listKinds();

private:
    QCoro::Task<void> submit();

    kit::StockOptions start;
    Done done;
};

} // namespace ui
