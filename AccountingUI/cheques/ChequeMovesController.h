// One cheque's history: the voucher that brought it in, then every operation that moved it. The cheque is
// found by its number and direction, or given by the register; a row opens its voucher or operation.
#pragma once

#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"
#include "cheques/Records.h"
#include "treasury/Records.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace kit {
class CompanyBooks;
}

namespace ui {

class ChequeMovesController : public ScreenController {
    Q_OBJECT

public:
    ChequeMovesController(std::shared_ptr<kit::CompanyBooks> books,
                          std::optional<Components::Schemas::ChequeView> cheque = std::nullopt,
                          QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    std::optional<Components::Schemas::ChequeHistory> history;
    std::optional<QString> wanted; // the cheque to load directly
    QComboBox *const direction;    // 0 issued, 1 received
    QLineEdit *const numberField;
    QLabel *const about;
    Grid grid;
    // The menu of the cheques that share the typed number; none while it is closed.
    QPointer<QMenu> choices;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;

    QCoro::Task<void> load();
    QCoro::Task<void> showHistory(QString chequeId);
    void openRow();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> find(QString number, QList<Components::Schemas::ChequeView> *found);
    QCoro::Task<void> read(QString chequeId);
    void showChoices(const QList<Components::Schemas::ChequeView> &found);
    void showRows();
    bool started = false;
};

} // namespace ui
