// The production card tests' fixture, shared by their two units: the factory's books and a card opened
// in a shown window.
#pragma once

#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/SerialsForm.h"
#include "AccountingUI/manufacturing/ManufacturingReportController.h"
#include "AccountingUI/manufacturing/ProductionController.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "core/Coding.h"
#include "ui/ManufacturingSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <thread>

namespace production_testing {

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;
namespace S = Components::Schemas;

// Tests append "/pr1", "/step" or "/next-number" to this root. A scripted reply puts the method
// and a space before it, as in "GET " + productions + "/pr1", while requestsTo compares the bare
// path.
const std::string productions = ReportBooks::base + "/productions";

// Gives one object without brackets or commas, so the caller joins several into an array. The
// arguments are pasted in unescaped and the debit travels as a string: "5" becomes "debit":"5",
// beside a credit fixed at "0".
inline std::string expenseJson(const std::string &id, const std::string &code, const std::string &debit) {
    return R"({"account":{"id":")" + id + R"(","code":")" + code + R"(","nameAr":"حساب )" + code +
           R"(","nameEn":"Account )" + code + R"("},"debit":")" + debit + R"(","credit":"0"})";
}

inline QString errorText(const char *code) {
    return kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(code)));
}

// Qt gives keyboard focus only within the active window, so the window is activated before the
// line. With all its text selected, the next key replaces what the field held. The label must name
// a field of this card that has a line edit, as the result is used unchecked.
inline void focusField(CardBase &card, const QString &label) {
    QApplication::setActiveWindow(card.window());
    QLineEdit *line = cardField(card, label)->lineEdit();
    line->setFocus();
    line->selectAll();
    settleEvents();
}

// Types the text over the field's own and, unless told otherwise, leaves it with Tab.
inline void typeInto(CardBase &card, const QString &label, const QString &text, bool leave = true) {
    focusField(card, label);
    QLineEdit *line = cardField(card, label)->lineEdit();
    // Clears the selected text first, so that an empty text empties the field instead of leaving
    // the old value there.
    QTest::keyClick(line, Qt::Key_Backspace);
    typeText(line, text);
    if (leave)
        QTest::keyClick(line, Qt::Key_Tab);
    settleEvents();
}

// setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it is
// emitted by hand.
inline void choose(CardBase &card, const QString &label, int index) {
    QComboBox *box = cardField(card, label)->comboBox();
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
    settleEvents();
}

// Reads the latest request of that method whatever its path, so call it before another one is
// sent. A body that is no JSON object gives an empty object, whose fields read as 0 or an empty
// string.
inline QJsonObject sentBody(const ReportBooks &data, const std::string &method) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(lastSentBody(data, method))).object();
}

// The whole path must match: a POST to productions + "/pr1/void" is not counted under productions.
inline int requestsTo(const ReportBooks &data, const std::string &method, const std::string &path) {
    int count = 0;
    for (const RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path == path)
            ++count;
    return count;
}

const QList<QString> everything = {u"manufacturing.manage"_s, u"manufacturing.approve"_s,
                                   u"manufacturing.void"_s,   u"stock.serials"_s,
                                   u"audit.view"_s,           u"items.view"_s};

// A test calls books() first and open() after it, since open() reads data, which is null until
// then.
class ProductionTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;
    QList<S::StoreInfo> stores;

    void books(QList<QString> permissions = everything) {
        ReportBooks::Setup setup = ReportBooks::plain(true, std::move(permissions));
        // An expense account of the chart; "1" stands for the two cash accounts as well.
        setup.moreAccounts = R"(,{"id":"a51","code":"5.1","nameAr":"أجور","nameEn":"Wages","type":"general",)"
                             R"("class":"expenses","isGroup":false,"isActive":true})";
        data = std::make_unique<ReportBooks>(setup);
        data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (std::optional<ScriptedReply> factory = factoryReply(r))
                return factory;
            if (r.method == "GET" && r.path == productions + "/step")
                return ScriptedReply::error(404, "notFound");
            // The query ends in the two-digit day: "date=2026-03-07" gives 507, so a test can tell
            // from the number which day was asked for.
            if (r.method == "GET" && r.path == productions + "/next-number")
                return ScriptedReply::json(200, "5" + r.query.substr(r.query.size() - 2)); // 5 and the day
            return std::nullopt;
        });
        shell.books = data->books;
        // Two active stores and an inactive one, so that tests can see which of them a new order
        // takes.
        stores = {
            api::decodeJson<S::StoreInfo>(QByteArray::fromStdString(storeJson("s1", 1, "الرئيسي", true))),
            api::decodeJson<S::StoreInfo>(QByteArray::fromStdString(storeJson("s2", 2, "المصنع", true))),
            api::decodeJson<S::StoreInfo>(QByteArray::fromStdString(storeJson("s3", 3, "القديم", false)))};
    }

    // Without a view the card is a new order, with one it shows that saved order. The wait covers
    // the building of the view but not the suggested number, which tests await themselves.
    ProductionController *open(std::optional<S::ProductionView> saved = std::nullopt) {
        auto *card = new ProductionController(data->books, stores, std::move(saved));
        shell.push(card);
        bindCommandKeys(*card);
        showWindow(card, {1180, 820});
        idle(*card);
        spinUntil([&] { return !card->isBusy && card->isViewBuilt(); }, 3000);
        settleEvents();
        return card;
    }

    // Adds a row through the editor's form, each value into its column's input, then Save; the form is
    // gone (null) once it closed.
    QPointer<RowForm> addRow(CardBase &card, RowsEditor &editor, const QMap<int, QString> &values) {
        QTest::mouseClick(editor.add, Qt::LeftButton);
        QPointer<RowForm> form = openSheet<RowForm>(card);
        if (!form)
            return nullptr;
        // The map runs in ascending column order, so the code in column 0 is typed before a
        // quantity in column 3. A column without an input is passed over.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (QLineEdit *input = form->input(it.key()))
                typeText(input, it.value());
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        // Ends when the form is deleted, hidden or shows an error; the QPointer turns null by
        // itself on deletion.
        spinUntil([&] { return !form || !form->isVisible() || !form->error().isEmpty(); }, 3000);
        settleEvents();
        QApplication::setActiveWindow(card.window());
        settleEvents();
        // A form still visible is one that refused its values; the caller reads its error and must
        // reject it.
        return form && form->isVisible() ? form : nullptr;
    }

    // On the first page 0 is the product, 1 the materials and 2 the expenses. The index is not
    // checked.
    static RowsEditor &editor(ProductionController &card, int which) { return *card.pages[0].editors[which]; }
};

} // namespace production_testing
