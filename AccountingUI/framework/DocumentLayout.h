// The small layout pieces the document screens (invoices, orders, stock vouchers) build their rows of.
#pragma once

#include <QList>
#include <QString>

class QLabel;
class QWidget;

namespace ui::document_layout {

// A field's caption: plain text in the placeholder colour.
QLabel *caption(const QString &text);
// Takes the room left in a row.
QWidget *spacer();
// The views side by side, without margins.
QWidget *rowOf(const QList<QWidget *> &views, int spacing = 8);

} // namespace ui::document_layout
