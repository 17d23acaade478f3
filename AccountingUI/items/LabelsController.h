// The labels sheet: items and how many labels of each, the label size remembered between sheets, and the
// server's sheet of price labels (printed or previewed) or of signs. Nothing on it is saved.
#pragma once

#include "AccountingUI/framework/LabelLines.h"
#include "AccountingUI/framework/LineList.h"

#include <QLineEdit>
#include <QSize>

class QLabel;

namespace ui {

class LabelsController : public LineListController<LabelSheetLine> {
    Q_OBJECT

public:
    using Line = LabelSheetLine;

    // The lines that have an item, then an empty one; the size from the settings.
    LabelsController(std::shared_ptr<kit::CompanyBooks> books, QList<Line> lines,
                     ItemFinder *finder = nullptr, QWidget *parent = nullptr);

    QLineEdit *const widthField;
    QLineEdit *const heightField;
    QLabel *const labels;
    QSize size; // millimetres

    // A line for the item and the code typed: its names and the sale price an invoice line would take.
    static Line line(const Components::Schemas::ItemView &item, const QString &code);
    // A whole number above 0 that the label request can carry, in any digits, with an optional sign;
    // "client.countInvalid" otherwise.
    static qint32 parseCount(const QString &typed);
    // The stored size, 50 by 25 where none or less than 1 is stored.
    static QSize storedSize();
    // The server's order for the lines that have an item; "client.countInvalid" for a count it cannot carry.
    Components::Schemas::LabelOrder order(bool isSign) const;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;

    QList<LineColumn> columns() const override;
    QList<LineColumn> editableColumns() const override;
    QList<QWidget *> extraHeaderFields() const override { return {widthField, heightField}; }
    QString headerKey(LineColumn column) const override;
    QCoro::Task<void> enter(Components::Schemas::ItemView item, QString typed, QUuid line) override;
    void setValue(const QString &typed, LineColumn column, int row) override;
    void commitHeader(QWidget *field) override;
    void showHeader(QWidget *field) override;
    void showTotals() override;

    // Fills the price of each line that came without one; lines gone meanwhile stay gone.
    QCoro::Task<void> fillPrices();

protected:
    QString cellText(const Line &line, LineColumn column) const override;
    void showEvent(QShowEvent *event) override;

private:
    bool hasItems() const;

    bool shownOnce = false;
};

} // namespace ui
