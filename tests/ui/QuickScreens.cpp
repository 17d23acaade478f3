#include "ui/QuickScreens.h"

#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/Counter.h"
#include "ui/QuickGestures.h"
#include "ui/QuickHands.h"
#include "ui/QuickKinds.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using held_shell::LockedShell;
using testing_support::RecordedRequest;

namespace quick_hands {

namespace {

// ---- What the run ends with

// Ids the client makes afresh on every run (a request's own, a line's) read alike.
QJsonValue normalised(const QJsonValue &value) {
    static const QRegularExpression uuid(u"^\\{?[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-"
                                         u"[0-9a-fA-F]{12}\\}?$"_s);
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        object.remove(u"clientRequestId"_s);
        for (auto each = object.begin(); each != object.end(); ++each)
            *each = normalised(*each);
        return object;
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &each : value.toArray())
            array.append(normalised(each));
        return array;
    }
    if (value.isString() && uuid.match(value.toString()).hasMatch())
        return u"<id>"_s;
    return value;
}

} // namespace

QStringList requestsOf(LockedShell &shell) {
    QStringList writes;
    QStringList reads;
    const std::string base = ReportBooks::base;
    for (const RecordedRequest &request : shell.company.data.server.requests()) {
        if (request.path.rfind(base, 0) != 0)
            continue;
        const QString target = QString::fromStdString(request.target.substr(base.size()));
        if (request.method == "GET") {
            // The reads the user's gestures ask for: a code's item, a step, a customer or a party's balance,
            // an employee, the offered cheques. The rest (suggestions
            // read as the keys pause, the lists they show) come as the time between keys allows, and the
            // opening's own (the counter's held sales), which a second switch given while the first waited
            // makes none of.
            if (!asksHeldSales(request) && (target.contains(u"/by-code") || target.contains(u"/step") ||
                                            target.contains(u"/party/") || target.contains(u"/employees/") ||
                                            target.contains(u"/balance") || target.contains(u"/cheques?")))
                reads.append(u"GET "_s + target);
            continue;
        }
        const QJsonDocument body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
        const QJsonValue shown =
            normalised(body.isArray() ? QJsonValue(body.array()) : QJsonValue(body.object()));
        writes.append(QString::fromStdString(request.method) + u' ' + target + u' ' +
                      QString::fromUtf8(QJsonDocument(shown.isArray() ? QJsonDocument(shown.toArray())
                                                                      : QJsonDocument(shown.toObject()))
                                            .toJson(QJsonDocument::Compact)));
    }
    reads.removeDuplicates();
    reads.sort();
    return writes + reads;
}

QStringList writesOf(const QStringList &requests) {
    QStringList writes;
    for (const QString &each : requests)
        if (!each.startsWith(u"GET "))
            writes.append(each);
    return writes;
}

namespace {

QString fieldText(QWidget *field) {
    if (QLineEdit *line = lineOf(field))
        return line->text();
    if (auto *choice = qobject_cast<QComboBox *>(field))
        return choice->currentText();
    return shownTexts(field).join(u'/');
}

// Each word the gate's refusals say, in the language in force: of what was given after a failed wait, of the
// scans after an unknown code (which names them), of what was typed while a screen opened or a save was on
// its way, and last the two that refuse nothing given: of keys for a field the answer made read-only, and of
// a command kept that the screen no longer offered in its turn. A word's arguments match any text within one
// sentence, so that a word whose text begins with one (a command's name) takes nothing the line said before
// it ("There are no more vouchers that way.").
const QList<QRegularExpression> &refusalWords() {
    static std::map<QString, QList<QRegularExpression>> made;
    const kit::Texts &t = kit::Texts::shared();
    QList<QRegularExpression> &words = made[t.language().raw()];
    if (words.isEmpty())
        for (const char16_t *key :
             {u"error.client.givenWhileWaiting", u"error.client.scansAfterRefused",
              u"error.client.typingWhileFailedOpening", u"error.client.typingWhileOpening",
              u"error.client.typedReadOnly", u"error.client.commandNotNow"}) {
            QStringList parts = t.text(key, t.language()).split(QRegularExpression(u"\\{\\w+\\}"_s));
            for (QString &part : parts)
                part = QRegularExpression::escape(part);
            words.append(QRegularExpression(parts.join(u"[^.]*?"_s)));
        }
    return words;
}

// Keys for a field the answer made read-only, and a command kept that the screen no longer offered in its
// turn, refuse nothing given after them: slow hands typing then meet a read-only field, or giving it a
// command the screen does not offer either. The rest say that input was not applied.
bool saysARefusal(const QString &text) {
    const QList<QRegularExpression> &words = refusalWords();
    return std::any_of(words.cbegin(), words.cend() - 2,
                       [&](const QRegularExpression &word) { return word.match(text).hasMatch(); });
}

// What a line says without the gate's refusals in it: the refusal of what quick hands gave meanwhile is the
// difference a failed read names, which slow hands never meet.
QString withoutRefusals(QString text) {
    for (const QRegularExpression &word : refusalWords())
        text.remove(word);
    return text.simplified();
}

// What a field's refusal says beside it, while it is in view.
QString saidBeside(QWidget *field) {
    const ui::Beside *beside = ui::Beside::of(lineOf(field) ? lineOf(field) : field);
    if (!beside || !beside->label->isVisible() || beside->label->text().isEmpty())
        return {};
    const QString said = withoutRefusals(beside->label->text());
    return said.isEmpty() ? QString() : u" beside: "_s + said;
}

} // namespace

// The label saying a refusal of what was given while the screen waited, in view: the message line or one
// beside a field; none where none is.
const QLabel *refusalInView(LockedShell &shell) {
    if (!shell.app->main)
        return nullptr;
    for (const QLabel *label : shell.app->main->findChildren<QLabel *>())
        if (label->isVisible() && saysARefusal(label->text()))
            return label;
    return nullptr;
}

namespace {

// The cell of the table whose editor has the focus; none for a focus elsewhere.
std::optional<QModelIndex> cellOf(QTableView *table, const QWidget *focused) {
    const auto *cells = table ? dynamic_cast<const ui::CellDelegate *>(table->itemDelegate()) : nullptr;
    if (!cells || !table->isAncestorOf(focused))
        return std::nullopt;
    const QModelIndex cell = cells->cellOf(focused);
    return cell.isValid() ? std::optional(cell) : std::nullopt;
}

QString focusOf(LockedShell &shell, const Kind &kind, ui::ScreenController *screen) {
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return u"none"_s;
    if (screen) {
        if (const std::optional<QModelIndex> cell = cellOf(kind.table(*screen), focused))
            return u"cell %1,%2 \"%3\""_s.arg(cell->row())
                .arg(cell->column())
                .arg(qobject_cast<QLineEdit *>(focused) ? qobject_cast<QLineEdit *>(focused)->text()
                                                        : QString());
        const QList<QWidget *> fields = kind.fields(*screen);
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i] == focused || fields[i]->isAncestorOf(focused))
                return u"field %1"_s.arg(i);
    }
    if (auto *dialog = qobject_cast<QDialog *>(focused->window()); dialog && dialog != window(shell))
        return u"in "_s + QString::fromLatin1(dialog->metaObject()->className());
    return QString::fromLatin1(focused->metaObject()->className());
}

} // namespace

// `own` is the class of the kind's screen: another screen in view is told by its title alone.
QStringList screenOf(LockedShell &shell, const Kind &kind, const QMetaObject *own) {
    QStringList shown;
    if (!shell.app->main)
        return {u"no window"_s};
    shown.append(u"language "_s + kit::Texts::shared().language().raw() +
                 (shell.app->isLocked ? u" locked"_s : u""_s));
    shown.append(u"tabs %1, in view %2"_s.arg(shell.app->tabs.size())
                     .arg(shell.app->tabs.indexOf(shell.app->tab.data())));
    if (QDialog *sheet = shownSheet())
        shown.append(u"over it "_s + QString::fromLatin1(sheet->metaObject()->className()) + u": "_s +
                     shownTexts(sheet).filter(u"QLabel"_s).join(u" / "_s));
    ui::ScreenController *screen = shell.app->topScreen();
    if (!screen)
        return shown + QStringList{u"no screen"_s};
    shown.append(QString::fromLatin1(screen->metaObject()->className()) + u" \""_s + screen->screenTitle() +
                 u'"' + (screen->hasUnsavedChanges() ? u" unsaved"_s : u""_s));
    shown.append(u"message \""_s + withoutRefusals(screen->message->text()) + u'"');
    if (screen->metaObject() != own) {
        shown.append(u"focus "_s + focusOf(shell, kind, nullptr));
        return shown;
    }
    shown.append(u"focus "_s + focusOf(shell, kind, screen));
    shown.append(kind.editing(*screen) ? u"editing"_s : u"read only"_s);
    if (auto *pages = screen->findChild<QTabBar *>(); pages && pages->isVisible())
        shown.append(u"page %1"_s.arg(pages->currentIndex()));
    const QList<QWidget *> fields = kind.fields(*screen);
    for (qsizetype i = 0; i < fields.size(); ++i)
        shown.append(u"field %1 \"%2\""_s.arg(i).arg(fieldText(fields[i])) +
                     (fields[i]->isVisible() ? QString() : u" hidden"_s) + saidBeside(fields[i]));
    QTableView *table = kind.table(*screen);
    QWidget *focused = QApplication::focusWidget();
    if (focused && cellOf(table, focused))
        shown.append(u"the cell typed in"_s + saidBeside(focused));
    if (QAbstractItemModel *model = table ? table->model() : nullptr)
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            shown.append(u"line %1: "_s.arg(row + 1) + cells.join(u" | "_s));
        }
    return shown;
}

} // namespace quick_hands
