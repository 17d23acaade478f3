// The sheet that lists the lines earlier documents of the same kind held for one item during one year: a
// report the server makes, shown read-only, with two switches (only this party's lines, the year before).
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/Grid.h"
#include "salesreports/Records.h"

#include <QDialog>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui {

struct EarlierItem {
    QString id;
    QString title; // the name shown
};

class EarlierLinesController : public QDialog {
    Q_OBJECT

public:
    EarlierLinesController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::ReportedPaper paper,
                           EarlierItem item, std::optional<Components::Schemas::AccountInfo> account,
                           int year, std::function<void()> done, QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    const Components::Schemas::ReportedPaper paper;
    const EarlierItem item;
    const std::optional<Components::Schemas::AccountInfo> account;
    const int year;
    const std::function<void()> done;
    Grid grid;
    QCheckBox *const onlyAccount;
    QCheckBox *const lastYear;
    QLabel *const message;
    std::optional<Components::Schemas::TableView> table;

    QLabel *heading() const { return title; }
    QPushButton *closeButton() const { return closing; }

    // Abandons the running load and starts a new one.
    void reload();

    void reject() override; // Escape

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> load(quint64 generation);

    QLabel *title;
    QPushButton *closing;
    quint64 loads = 0;
    bool isBuilt = false;
};

// The document-kind word of a reported paper: "salesInvoice", "stockIn", ...
QString documentKind(Components::Schemas::ReportedPaper paper);

} // namespace ui
