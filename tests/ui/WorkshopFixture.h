// The workshop tests' fixture, shared by their two units: the shop's customers, a saved job card and
// service sheet, a report's table, and books with the workshop's replies.
#pragma once

#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/workshop/JobCardController.h"
#include "AccountingUI/workshop/MaintenanceReportController.h"
#include "AccountingUI/workshop/RecallController.h"
#include "AccountingUI/workshop/ServiceSheetController.h"
#include "AccountingUI/workshop/WorkshopCustomerController.h"
#include "core/Coding.h"
#include "ui/CardSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace workshop_testing {

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

const std::string customersPath = ReportBooks::base + "/workshop-customers";
const std::string cardsPath = ReportBooks::base + "/job-cards";
const std::string sheetsPath = ReportBooks::base + "/service-sheets";
const std::string recallsPath = ReportBooks::base + "/recalls";
// Ends in a slash, unlike the paths above, because the tests append the report's name directly.
const std::string reportsPath = ReportBooks::base + "/maintenance-reports/";

// Both motorcycles are of model Alpha and differ only in id, year, plate and VIN, so the model
// name alone does not tell them apart. There is no phone2.
const std::string sami =
    R"({"id":"c1","number":1,"version":1,"name":"Sami","phone1":"0791","address1":"Amman","motorcycles":[)"
    R"({"id":"m1","modelName":"Alpha","modelYear":"2020","plate":"X1","vin":"VIN1AAA"},)"
    R"({"id":"m2","modelName":"Alpha","modelYear":"2022","plate":"X2","vin":"VIN2BBB"}]})";
// This motorcycle has no modelYear, and the customer no phone or address, so absent values are
// covered too.
const std::string rana = R"({"id":"c2","number":2,"version":1,"name":"Rana","motorcycles":[)"
                         R"({"id":"m3","modelName":"Beta","plate":"K9","vin":"ZX900"}]})";
// A customer with an empty list of motorcycles.
const std::string omar = R"({"id":"c3","number":3,"version":1,"name":"Omar","motorcycles":[]})";

// Only the part's quantity varies. The price and totals are fixed text that agrees with the
// default, 2 × 11 = 22; another quantity leaves them at 22.
inline std::string savedCard(const std::string &quantity = "2") {
    return R"({"id":"j1","number":17,"version":1,"staff":"Lina","customer":)" + sami +
           R"(,"motorcycleId":"m2","type":"warranty","receivedOn":"2026-01-10","isFinished":false,"cost":"0",)"
           R"("plan":{"tire":"front"},"parts":[{"itemId":"i1","code":"100","name":"زيت","quantity":")" +
           quantity + R"(","price":"11","total":"22"}],"total":"22"})";
}

// The figures agree with each other: 33.335 + 12.5 = 45.835, ten percent of it is 4.5835, rounded
// to 4.584, and 45.835 − 4.584 = 41.251.
inline const char *savedSheet =
    R"({"id":"s1","number":5,"version":1,"date":"2026-01-10","time":"07:09","customerId":"a11",)"
    R"("works":[{"text":"Oil change","amount":"33.335"}],"parts":[{"itemId":"i1","code":"100","name":"زيت",)"
    R"("amount":"12.5"}],"labour":"33.335","partsTotal":"12.5","total":"45.835","discount":"10",)"
    R"("discountIsPercent":true,"discountAmount":"4.584","net":"41.251","isClosed":false})";

// The first row has a link and asks to be strong. The second has no link, an empty day and an
// amount that is not a number. The totals have one cell for each of the four columns.
inline const char *reportTable =
    R"({"title":"T","columns":[{"title":"No","kind":"code","width":5},{"title":"Customer","kind":"text",)"
    R"("width":20},{"title":"Day","kind":"date","width":20},{"title":"Total","kind":"amount","width":10}],)"
    R"("rows":[{"cells":["17","Sami","2024-03-05","25"],"isStrong":true,"link":{"type":"jobCard","id":"j1"}},)"
    R"({"cells":["18","Rana","","abc"],"isStrong":false}],"totals":["","","","25"]})";

// Reads a field as the user sees it. A drop-down with fixed entries gives its current text, an
// editable one goes through its line edit, and an unknown label gives a null string.
inline QString shownIn(CardBase &card, const QString &label) {
    CardField *field = fieldOf(card, label);
    if (!field)
        return {};
    if (QComboBox *box = field->comboBox(); box && !box->isEditable())
        return box->currentText();
    return field->lineEdit() ? field->lineEdit()->text() : QString();
}

inline QPointer<RowForm> shownForm(QWidget &screen) {
    return openSheet<RowForm>(screen);
}

// Holds the server with its books and the shell the screens are pushed to. data is null until
// books() is called. shell is declared after data and so is destroyed before it.
class WorkshopTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    InvoiceKeepingShell shell;

    // Can be called again within a test: it replaces the server and the books, so replies scripted
    // earlier must be scripted anew and screens made again with the new books.
    void books(QList<QString> permissions, std::optional<bool> cash = std::nullopt) {
        ReportBooks::Setup setup = ReportBooks::plain(true, std::move(permissions));
        setup.cashByDefault = cash;
        data = std::make_unique<ReportBooks>(setup);
        // Only a GET of exactly the customers' path is answered here, with all three customers;
        // everything else goes on to shopWithoutSteps.
        data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (r.method == "GET" && r.path == customersPath)
                return ScriptedReply::json(200, "[" + sami + "," + rana + "," + omar + "]");
            return shopWithoutSteps(r);
        });
        // The shell must follow each change of books, or it would keep those of the previous call.
        shell.books = data->books;
    }

    template <class Screen> Screen *show(Screen *screen, QSize size = {1120, 720}) {
        return showLoaded(shell, screen, size);
    }

    // A new job card that knows the three customers.
    JobCardController *newCard() {
        auto *card = show(new JobCardController(data->books));
        // The customers arrive after the card is shown, and a test that picks one needs them all.
        // The wait gives up after three seconds and the card is returned either way.
        testing_support::spinUntil([&] { return card->customers().size() == 3; }, 3000);
        settleEvents();
        return card;
    }

    // Adds a row through the editor's form: the values go into the form's inputs, then Save. The form
    // is gone (null) once it closed.
    QPointer<RowForm> addRow(CardBase &card, RowsEditor &editor, const QMap<int, QString> &values) {
        QTest::mouseClick(editor.add, Qt::LeftButton);
        QPointer<RowForm> form = shownForm(card);
        if (!form)
            return nullptr;
        // The keys are input positions, and the map goes through them in rising order. A position
        // without an input is passed over.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (QLineEdit *input = form->input(it.key()))
                typeText(input, it.value());
        confirm(form);
        return form;
    }
};

// For books(): the rights of a user who may both maintain and sell. Tests that pass an empty list
// have neither.
const QList<QString> manager = {u"maintenance.manage"_s, u"sales.manage"_s};

} // namespace workshop_testing
