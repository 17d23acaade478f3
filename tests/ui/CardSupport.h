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

QString errorText(const char *code, const QMap<QString, QString> &args = {});

ui::CardField *fieldOf(ui::CardBase &card, const QString &label);

// The labels among `labels` whose fields do not stand as a card's figures do: at the right, read left to
// right (a missing field counts as one that does not).
QStringList notAsFigures(ui::CardBase &card, const QStringList &labels);

// Types the text over what the field held, key by key, and leaves the field with Tab.
void typeInto(ui::CardBase &card, const QString &label, const QString &text);

// Saves the form and waits until it closed or shows an error.
void confirm(QPointer<ui::RowForm> form);

bool closed(const QPointer<ui::RowForm> &form);

// How many requests of `method` the server saw to exactly `path`.
int requestsTo(const ReportBooks &data, const std::string &method, const std::string &path);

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
    settleScreen(*screen);
    return screen;
}

} // namespace ui_testing
