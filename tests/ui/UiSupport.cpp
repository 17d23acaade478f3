#include "ui/UiSupport.h"

#include "AccountingUI/framework/Appearance.h"

#include <QApplication>
#include <QDir>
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

void settleEvents() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace ui_testing
