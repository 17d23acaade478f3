// The profit of an invoice or an order as the server computed it: each item line's quantity, net value, cost
// and profit, then the document's totals and profit percentage. Read-only; its one button closes it through
// the `close` the opening screen gives. Shared by the invoice and order screens, which fetch the reply first.
#pragma once

#include "records/Shared.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace ui {

class ProfitView : public QDialog {
    Q_OBJECT

public:
    ProfitView(QWidget *parent, QString title, Components::Schemas::InvoiceProfit profit,
               std::function<void()> close);

    // The sheet over the screen, window-modal, deleted when closed; none when the screen already shows a
    // sheet. `close` is the screen's dismissal of its sheets, held weakly.
    static ProfitView *present(QWidget *screen, QString title, Components::Schemas::InvoiceProfit profit);

    const QString title;
    const Components::Schemas::InvoiceProfit profit;
    QLabel *const heading;
    QScrollArea *const area;
    QGridLayout *const table; // header, lines, divider, totals
    QPushButton *const closeButton;

    // The text of a table cell, by row (0 the header; the divider counts as a row) and column.
    QString cellText(int row, int column) const;

    void reject() override; // Escape: close

private:
    std::function<void()> close;
};

} // namespace ui
