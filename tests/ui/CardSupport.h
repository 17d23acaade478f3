// What the card screens' tests share: records read from their JSON, the texts of server errors, a card's
// fields by label and typing into them, the row forms' Save, a shell that keeps the invoice drafts the
// cards hand it, and counts of the requests the server saw.
#pragma once

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/cards/RowsEditor.h"
#include "core/Coding.h"
#include "ui/AnswerSupport.h"
#include "ui/WorkshopSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <optional>
#include <string>

namespace ui_testing {

template <class T> T parsed(const std::string &json) {
    return api::decodeJson<T>(QByteArray::fromStdString(json));
}

inline QString errorText(const char *code, const QMap<QString, QString> &args = {}) {
    return kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(code), args));
}

inline ui::CardField *fieldOf(ui::CardBase &card, const QString &label) {
    for (ui::CardField *field : card.allFields())
        if (field->label == label)
            return field;
    return nullptr;
}

// Types the text over what the field held, key by key, and leaves the field with Tab.
inline void typeInto(ui::CardBase &card, const QString &label, const QString &text) {
    ui::CardField *field = fieldOf(card, label);
    ASSERT_TRUE(field) << label.toStdString();
    // The window takes the keys again after a sheet or an alert.
    QApplication::setActiveWindow(card.window());
    QLineEdit *line = field->lineEdit();
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    typeText(line, text);
    QTest::keyClick(field->keyWidget(), Qt::Key_Tab);
    settleEvents();
}

// Saves the form and waits until it closed or shows an error.
inline void confirm(QPointer<ui::RowForm> form) {
    QWidget *screen = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form || !form->isVisible() || !form->error().isEmpty(); }, 3000);
    settleEvents();
    if (screen && (!form || !form->isVisible()))
        QApplication::setActiveWindow(screen);
    settleEvents();
}

inline bool closed(const QPointer<ui::RowForm> &form) {
    return !form || !form->isVisible();
}

// How many requests of `method` the server saw to exactly `path`.
inline int requestsTo(const ReportBooks &data, const std::string &method, const std::string &path) {
    int count = 0;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path == path)
            ++count;
    return count;
}

// The shop's items, and no paper before or after the one shown (every step is not found).
inline std::optional<testing_support::ScriptedReply>
shopWithoutSteps(const testing_support::RecordedRequest &r) {
    if (std::optional<testing_support::ScriptedReply> item = shopReply(r))
        return item;
    if (r.method == "GET" && r.path.size() > 5 && r.path.substr(r.path.size() - 5) == "/step")
        return testing_support::ScriptedReply::error(404, "notFound");
    return std::nullopt;
}

// A shell that keeps the invoice drafts the cards hand it.
class InvoiceKeepingShell : public ScreenStack {
public:
    QList<kit::InvoiceDraft> invoices;
    void openSalesInvoice(const kit::InvoiceDraft &draft) override { invoices.append(draft); }
};

// Pushes the screen on the shell with its command keys, shows it and waits until it has loaded.
template <class Screen> Screen *showLoaded(ScreenStack &shell, Screen *screen, QSize size) {
    shell.push(screen);
    bindCommandKeys(*screen);
    showWindow(screen, size);
    idle(*screen);
    testing_support::spinUntil([&] { return !screen->isBusy; }, 3000);
    settleEvents();
    return screen;
}

} // namespace ui_testing
