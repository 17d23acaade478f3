// The item card's sheets: the codes editor (the item's barcodes, original and foreign numbers, each with
// its unit, quantity and prices) and the bulk discount of every item carrying one list value.
#pragma once

#include "AccountingKit/Decimal.h"
#include "items/Records.h"

#include <QDialog>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ui {

class FormSheet;

// Edits a copy of the codes; `done` gets the whole list on OK, none on cancel or close. It never talks to
// the server, and it shows only while the card is not being edited.
class ItemCodesSheet : public QDialog {
    Q_OBJECT

public:
    ItemCodesSheet(QWidget *parent, QList<Components::Schemas::ItemCodeInfo> codes,
                   QList<Components::Schemas::ItemListInfo> units, bool mayChange,
                   std::function<void(std::optional<QList<Components::Schemas::ItemCodeInfo>>)> done);

    const QList<Components::Schemas::ItemCodeInfo> &codes() const { return edited; }
    // The message under the entry row; empty when none.
    QString wrong() const;

    // The entry row as a new code at the end of the list, after its checks.
    void add();
    void confirm();
    void removeAt(int row);

    QComboBox *kind = nullptr;
    QLineEdit *code = nullptr, *description = nullptr, *quantity = nullptr, *sale = nullptr,
              *wholesale = nullptr;
    QComboBox *unit = nullptr;
    QTableWidget *table;
    QPushButton *addButton = nullptr, *okButton = nullptr, *cancelButton;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    void setWrong(const QString &text);

    QList<Components::Schemas::ItemCodeInfo> edited;
    const QList<Components::Schemas::ItemListInfo> units;
    const bool mayChange;
    std::function<void(std::optional<QList<Components::Schemas::ItemCodeInfo>>)> done;
    QLabel *message;
};

// The percent for every item of one list value; `save` sends it, and the form stays open on its error.
// The value and the percent are asked about before anything is sent.
FormSheet *makeDiscountForm(QWidget *parent, Components::Schemas::ItemListKind list,
                            QList<Components::Schemas::ItemListInfo> entries, std::optional<QString> chosen,
                            std::function<void()> cancel,
                            std::function<QCoro::Task<void>(QString listId, kit::Decimal percent)> save);

} // namespace ui
