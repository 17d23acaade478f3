// The direction of the includes between the program's parts: the REST client knows nothing above it, the
// business layer no widget, the screens' framework no screen family, and no family the application shell.
#include "support/Printing.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Rule {
    QString folder;       // under the source folder
    QStringList excepted; // folders of the same top folder that it may include
    QStringList refused;  // include prefixes it must not use
};

// Every include of every source under `folder` that starts with one of `refused`, unless it names one
// of the folders `excepted` under the same top folder.
QStringList brokenIncludes(const Rule &rule) {
    static const QRegularExpression include(uR"re(^\s*#\s*include\s*["<]([^">]+)[">])re"_s,
                                            QRegularExpression::MultilineOption);
    const QDir root(QStringLiteral(ACCOUNTING_SOURCE_DIR));
    EXPECT_TRUE(root.exists(rule.folder)) << rule.folder.toStdString();
    const QString top = rule.folder.section(u'/', 0, 0) + u'/';
    QStringList broken;
    QDirIterator files(root.filePath(rule.folder), {u"*.h"_s, u"*.cpp"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        for (auto it = include.globalMatch(source); it.hasNext();) {
            const QString named = it.next().captured(1);
            const bool allowed =
                std::any_of(rule.excepted.begin(), rule.excepted.end(),
                            [&](const QString &f) { return named.startsWith(top + f + u'/'); });
            const bool refused = std::any_of(rule.refused.begin(), rule.refused.end(),
                                             [&](const QString &prefix) { return named.startsWith(prefix); });
            if (refused && !allowed)
                broken.append(root.relativeFilePath(file.fileName()) + u" includes "_s + named);
        }
    }
    return broken;
}

QStringList uiFamilies() {
    const QDir ui(QStringLiteral(ACCOUNTING_SOURCE_DIR "/AccountingUI"));
    QStringList families = ui.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &shared : {u"framework"_s, u"cards"_s, u"frame"_s, u"shell"_s})
        families.removeAll(shared);
    return families;
}

} // namespace

TEST(LayersTest, EveryPartIncludesOnlyWhatLiesBelowIt) {
    const QStringList widgets = {u"QWidget"_s, u"QtWidgets"_s, u"QApplication"_s, u"QDialog"_s, u"QLabel"_s};
    QList<Rule> rules = {
        {u"AccountingAPI"_s, {}, QStringList{u"AccountingKit/"_s, u"AccountingUI/"_s} + widgets},
        {u"AccountingKit"_s, {}, QStringList{u"AccountingUI/"_s} + widgets},
        {u"AccountingUI/framework"_s, {u"framework"_s}, {u"AccountingUI/"_s}},
        {u"AccountingUI/cards"_s, {u"framework"_s, u"cards"_s}, {u"AccountingUI/"_s}},
        {u"AccountingUI/frame"_s, {u"framework"_s, u"frame"_s}, {u"AccountingUI/"_s}},
    };
    const QStringList families = uiFamilies();
    EXPECT_GE(families.size(), 20) << "the families are the folders beside the shared ones";
    for (const QString &family : families)
        rules.append({u"AccountingUI/"_s + family, {}, {u"AccountingUI/shell/"_s}});
    for (const Rule &rule : rules)
        EXPECT_EQ(brokenIncludes(rule), QStringList()) << rule.folder.toStdString();
}
