#include "ui/UiSupport.h"

#include "AccountingUI/framework/Appearance.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace ui_testing {

void saveScreenshot(QWidget *widget, const QString &name) {
    const QString folder = qEnvironmentVariable("ACCOUNTING_SCREENSHOTS");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    const QString language = kit::Texts::shared().language().raw();
    const QString path = QDir(folder).filePath(name + u'-' + language + QStringLiteral(".png"));
    EXPECT_TRUE(widget->grab().save(path, "PNG")) << path.toStdString();
}

void showWindow(QWidget *widget, QSize size) {
    widget->resize(size);
    widget->show();
    QApplication::setActiveWindow(widget->window());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget->window()));
    widget->window()->activateWindow();
    settleEvents();
}

void BothLanguages::SetUp() {
    ui::useLanguage(GetParam());
}

void BothLanguages::TearDown() {
    ui::useLanguage(kit::Language::ar);
}

std::string languageName(const ::testing::TestParamInfo<kit::Language> &info) {
    return info.param.raw().toStdString();
}

void typeText(QWidget *widget, const QString &text) {
    for (QChar c : text) {
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

namespace {

QString modelTexts(const QAbstractItemModel *model) {
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts.append(model->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            texts.append(model->index(row, column).data().toString());
    return texts.join(u'|');
}

} // namespace

QStringList shownTexts(QWidget *root) {
    QStringList shown;
    QList<QWidget *> widgets{root};
    widgets.append(root->findChildren<QWidget *>());
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget != root && (!widget->isVisibleTo(root) || widget->isWindow()))
            continue;
        QString texts;
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts = button->text();
        else if (auto *field = qobject_cast<QLineEdit *>(widget))
            texts = field->text() + u'|' + field->placeholderText();
        else if (auto *choice = qobject_cast<QComboBox *>(widget))
            texts = modelTexts(choice->model());
        else if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model())
            texts = modelTexts(view->model());
        shown.append(QString::fromLatin1(widget->metaObject()->className()) +
                     (widget->layoutDirection() == Qt::RightToLeft ? QStringLiteral(" rtl ")
                                                                   : QStringLiteral(" ltr ")) +
                     texts + u'|' + widget->toolTip());
    }
    return shown;
}

void settleEvents() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace ui_testing
