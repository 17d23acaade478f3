// The sheet of the serial numbers of one saved document (a stock voucher, an invoice, a production): one
// text per item, a number on each line and, after a tab, its code; typed, pasted or read from a file. The
// server judges the lists: the sheet refuses nothing on account of counts or repeats.
//
// Use: after a document is saved, or on the screen's serials command, co_await SerialsForm::ask(books,
// documentId, onlyIfIncomplete, screen). It returns once the sheet is open (or was not needed), after the
// unlock when the program is locked; what the user saves goes to the server from the sheet.
#pragma once

#include "AccountingUI/framework/FormSheet.h"
#include "stock/Records.h"

#include <QByteArray>
#include <QMap>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kit {
class CompanyBooks;
}

namespace ui {

class ScreenController;

class SerialsForm : public FormSheet {
    Q_OBJECT

public:
    using Read = std::function<QCoro::Task<QList<Components::Schemas::SerialRow>>(QByteArray)>;
    using Save = std::function<QCoro::Task<void>(QList<Components::Schemas::SerialInput>)>;

    // Needs "stock.serials". Reads the document's items; a failure shows on the screen's message line.
    // With onlyIfIncomplete the sheet opens only when an item has fewer numbers than its quantity, and a
    // document without numbered items says nothing; asked on request it says "serial.none". Never a
    // second sheet over the screen.
    static QCoro::Task<void> ask(std::shared_ptr<kit::CompanyBooks> books, QString documentId,
                                 bool onlyIfIncomplete, ScreenController *screen);

    // The sheet over the screen; the first incomplete item (else the first) is chosen. A save that
    // succeeds closes the screen's sheets.
    SerialsForm(ScreenController *screen, QList<Components::Schemas::SerialItem> items, Read read, Save save);

    const QList<Components::Schemas::SerialItem> items;
    // Item id -> its text as the user sees it.
    QMap<QString, QString> texts;
    QString chosen;
    QComboBox *const picker;
    QPlainTextEdit *const editor;
    QPushButton *const importButton;
    // The outcome of the last file read; empty when there is nothing to say.
    QLabel *const note;

    // "code  name  (count of quantity)" of the picker.
    QString row(const Components::Schemas::SerialItem &item) const;
    QString enteredText(const Components::Schemas::SerialItem &item) const;
    // Rows read from a file merged into the texts: by item code, rows without one into the chosen item;
    // numbers the item already had are skipped; codes of no item are named in the note.
    void apply(const QList<Components::Schemas::SerialRow> &rows);
    // Every item's list as typed, in the items' order.
    QList<Components::Schemas::SerialInput> inputs() const;
    // Asks for a spreadsheet or CSV file and merges what the server reads from it.
    QCoro::Task<void> importFile();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose(int index);
    void edited();
    QList<Components::Schemas::SerialNumber> entries(const Components::Schemas::SerialItem &item) const;
    QCoro::Task<void> readFile(QByteArray bytes);
    QCoro::Task<void> saveAll();

    QPointer<ScreenController> screen;
    Read read;
    Save saveLists;
};

} // namespace ui
