// A lines screen over a sales invoice draft, with one field above the table and one below, and an item
// finder that answers from a small catalogue after a pause, noting every lookup it runs.
#pragma once

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Lines.h"
#include "ui/FrameSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ui_testing {

namespace S = Components::Schemas;

S::ItemView catalogueItem(const QString &id, const QString &code, const QString &name, const QString &price);

class SlowFinder : public ui::ItemFinder {
public:
    QMap<QString, S::ItemView> items;
    int pauseMs = 60;
    QStringList asked;
    int running = 0;
    int mostRunning = 0;

    SlowFinder();
    ~SlowFinder() override;
    // Every item of the catalogue is a candidate of any text.
    void textChanged(QLineEdit *field) override;
    QCoro::Task<S::ItemView> lookUp(QPointer<QLineEdit>, QString text) override;
};

// The invoice's lines behind the base: quantity, price and discount take typing.
class InvoiceLines : public ui::LinesController {
public:
    using C = ui::LineColumn;

    kit::InvoiceDraft draft{S::InvoiceKind::sale, std::nullopt, std::nullopt};
    QLineEdit *const reference = new QLineEdit;
    QLineEdit *const notes = new QLineEdit;
    SlowFinder *const slow;
    QString committedReference;
    bool quickSale = false;
    std::optional<C> skipped;

    InvoiceLines(std::shared_ptr<kit::CompanyBooks> books, SlowFinder *finder);
    ~InvoiceLines() override;

    ScreenController *freshCopy() override;
    QList<C> columns() const override;
    QList<C> editableColumns() const override;
    QList<QWidget *> headerFields() const override;
    QList<QWidget *> extraHeaderFields() const override;
    int lineCount() const override;
    bool returnGoesToNextLine() const override;
    bool skipsColumn(C column, int) const override;
    QString text(C column, int row) const override;
    ui::LineIdentity lineID(int row) const override;
    void appendLine() override;
    void clearLine(int row) override;
    void removeLine(int row) override;
    QCoro::Task<void> enter(S::ItemView item, QString typed, QUuid id) override;
    void setValue(const QString &typed, C column, int row) override;
    void commitHeader(QWidget *field) override;
};

// The screen in a shown window, on books of the loopback server.
struct LinesWindow {
    OpenBooks open;
    SlowFinder *finder = new SlowFinder;
    InvoiceLines screen{open.books(), finder};

    LinesWindow() { showWindow(&screen, {1100, 360}); }

    QLineEdit *cell(ui::LineColumn column, int row) {
        QLineEdit *field = screen.textField(column, row);
        if (field)
            field->setFocus();
        return field;
    }
    QWidget *focused() const { return QApplication::focusWidget(); }
    std::optional<ui::CellPosition> focusedCell() const { return screen.cellPosition(focused()); }
    // Waits until the focus reaches the cell.
    bool reaches(ui::LineColumn column, int row, int timeoutMs = 3000) {
        testing_support::spinUntil([&] { return focusedCell() == ui::CellPosition{column, row}; }, timeoutMs);
        return focusedCell() == ui::CellPosition{column, row};
    }
};

} // namespace ui_testing
