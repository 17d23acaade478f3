// Alt with a letter types nothing into any control that takes text, in the program's style: not into a
// field, an editable drop-down, a number or a note, nor picks a choice by its letter. Alt with a letter
// that names a command of the window runs it, and types nothing either.
#include "ui/UiSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;

class AltKeysTest : public BothLanguages {};
UI_BOTH_LANGUAGES(AltKeysTest);

TEST_P(AltKeysTest, AltWithALetterTypesNothingInAnyControlThatTakesText) {
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *field = new QLineEdit(u"ab"_s);
    auto *editable = new QComboBox;
    editable->setEditable(true);
    editable->addItems({u"ab"_s, u"jade"_s});
    auto *choice = new QComboBox;
    choice->addItems({u"ab"_s, u"jade"_s});
    auto *number = new QSpinBox;
    number->setValue(4);
    auto *note = new QPlainTextEdit(u"ab"_s);
    for (QWidget *each : std::initializer_list<QWidget *>{field, editable, choice, number, note})
        column->addWidget(each);
    int ran = 0;
    auto *command = new QAction(&window);
    command->setShortcut(QKeySequence(Qt::ALT | Qt::Key_K));
    QObject::connect(command, &QAction::triggered, &window, [&ran] { ++ran; });
    window.addAction(command);
    showWindow(&window, {320, 260});
    const auto shown = [&] {
        return QStringList{field->text(), editable->currentText(), choice->currentText(), number->text(),
                           note->toPlainText()};
    };
    const QStringList before = shown();
    int controls = 0;
    for (QWidget *each : std::initializer_list<QWidget *>{field, editable, choice, number, note}) {
        SCOPED_TRACE(each->metaObject()->className());
        each->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(each->hasFocus());
        for (const Qt::KeyboardModifiers held :
             {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, held);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_7, held);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
        EXPECT_EQ(ran, ++controls) << "the command's key runs it";
        EXPECT_EQ(shown(), before);
    }
    saveScreenshot(&window, u"alt-keys"_s);
}
