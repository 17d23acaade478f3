/*
 * Drives card screens and row forms with the key and mouse events a user would send, and reads
 * back their state. Typing and the figures check find their field through one lookup by exact
 * label. The actions settle pending events before they return, so a test can check the outcome on
 * its next line.
 */
#include "ui/CardSupport.h"

namespace ui_testing {

QString errorText(const char *code, const QMap<QString, QString> &args) {
    return kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(code), args));
}

ui::CardField *fieldOf(ui::CardBase &card, const QString &label) {
    for (ui::CardField *field : card.allFields())
        if (field->label == label)
            return field;
    return nullptr;
}

QStringList notAsFigures(ui::CardBase &card, const QStringList &labels) {
    QStringList faults;
    for (const QString &label : labels) {
        const ui::CardField *field = fieldOf(card, label);
        const QLineEdit *line = field ? field->lineEdit() : nullptr;
        // A bare AlignRight would be mirrored in a right-to-left layout, so the field must carry
        // AlignAbsolute too; the horizontal mask keeps that flag in the comparison.
        if (!line || (line->alignment() & Qt::AlignHorizontal_Mask) != (Qt::AlignRight | Qt::AlignAbsolute) ||
            line->layoutDirection() != Qt::LeftToRight)
            faults.append(label);
    }
    return faults;
}

void typeInto(ui::CardBase &card, const QString &label, const QString &text) {
    ui::CardField *field = fieldOf(card, label);
    // A failed assertion leaves this helper alone; the calling test runs on.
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

void confirm(QPointer<ui::RowForm> form) {
    // The window is taken before the click, since a form that saves may be deleted and leave the
    // pointer null.
    QWidget *screen = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form || !form->isVisible() || !form->error().isEmpty(); }, 3000);
    settleEvents();
    if (screen && (!form || !form->isVisible()))
        QApplication::setActiveWindow(screen);
    settleEvents();
}

bool closed(const QPointer<ui::RowForm> &form) {
    return !form || !form->isVisible();
}

int requestsTo(const ReportBooks &data, const std::string &method, const std::string &path) {
    int count = 0;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path == path)
            ++count;
    return count;
}

} // namespace ui_testing
