#include "AccountingUI/framework/FilePanel.h"

#include "AccountingKit/Texts.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QIdentityProxyModel>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

constexpr QChar leftToRightIsolate = u'\u2066';
constexpr QChar firstStrongIsolate = u'\u2068';
constexpr QChar popIsolate = u'\u2069';

// Qt's own names for the dialog's parts read here.
const QString typesName = u"fileTypeCombo"_s;
const QString folderName = u"lookInCombo"_s;

constexpr int sizeColumn = 1;
constexpr int kindColumn = 2;
constexpr int dateColumn = 3;

// The kinds of the files the program saves and opens, in its own words: Qt names a file's kind from the
// system's file-type list in the default locale, which stays English (an Arabic one turns every figure's
// digits). Other kinds stay as Qt names them.
QString kindText(const QString &suffix) {
    static const QHash<QString, QString> kinds = {
        {u"pdf"_s, u"qt.kind.pdf"_s},  {u"xlsx"_s, u"qt.kind.xlsx"_s}, {u"csv"_s, u"qt.kind.csv"_s},
        {u"png"_s, u"qt.kind.png"_s},  {u"jpg"_s, u"qt.kind.jpeg"_s},  {u"jpeg"_s, u"qt.kind.jpeg"_s},
        {u"tif"_s, u"qt.kind.tiff"_s}, {u"tiff"_s, u"qt.kind.tiff"_s}, {u"heic"_s, u"qt.kind.heic"_s},
    };
    const QString key = kinds.value(suffix.toLower());
    return key.isEmpty() ? QString() : kit::text(key);
}

// The files' sizes, kinds and dates as one run each, the dates written as the program writes its own
// (Qt writes English month names) and the program's own kinds in its words. The names stay as Qt writes
// them: the dialog takes the name of a chosen file from the text it shows.
class IsolatedDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == dateColumn)
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                if (const QDateTime at = files->lastModified(mapToSource(index)); at.isValid())
                    return leftToRight(QLocale::c().toString(at, u"dd/MM/yyyy HH:mm"_s));
        // A file's size in the program's words (Qt writes the system's, "3.83 KiB").
        if (role == Qt::DisplayRole && index.column() == sizeColumn)
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                if (const QModelIndex file = mapToSource(index); file.isValid() && !files->isDir(file))
                    return sizeText(files->size(file));
        if (role == Qt::DisplayRole && index.column() == kindColumn)
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                if (const QModelIndex file = mapToSource(index); file.isValid() && !files->isDir(file))
                    if (QString kind = kindText(files->fileInfo(file).suffix()); !kind.isEmpty())
                        return kind;
        QVariant value = QIdentityProxyModel::data(index, role);
        if (role != Qt::DisplayRole || index.column() == 0)
            return value;
        const QString text = value.toString();
        if (text.isEmpty() || text.isRightToLeft())
            return value;
        return leftToRight(text);
    }
};

} // namespace

QString sizeText(qint64 bytes) {
    kit::Texts &t = kit::Texts::shared();
    const QString size =
        bytes > 1'048'575
            ? t(u"attachments.mb", {{u"n"_s, QString::asprintf("%.1f", double(bytes) / 1024.0 / 1024.0)}})
            : t(u"attachments.kb", {{u"n"_s, QString::number(bytes < 1024 ? 1 : bytes / 1024)}});
    // One run in the direction of its words: a figure first in the text stays first wherever it stands,
    // in a table cell written left to right as in a right-to-left dialog.
    return firstStrongIsolate + size + popIsolate;
}

QString leftToRight(const QString &text) {
    return leftToRightIsolate + text + popIsolate;
}

QString isolatedFilter(const QString &filter) {
    const qsizetype open = filter.lastIndexOf(u'(');
    if (open <= 0 || !filter.endsWith(u')'))
        return firstStrongIsolate + filter + popIsolate;
    const QString name = filter.left(open).trimmed();
    // A Latin name ("Excel") reads with its patterns as one left-to-right run.
    if (!name.isRightToLeft())
        return leftToRight(filter);
    return firstStrongIsolate + name + popIsolate + u' ' + leftToRight(filter.mid(open));
}

void readRightToLeft(QFileDialog *dialog) {
    if (!dialog || dialog->layoutDirection() != Qt::RightToLeft)
        return;
    // Qt's Arabic catalogue words "Save As" as an order to a second person.
    if (dialog->acceptMode() == QFileDialog::AcceptSave)
        dialog->setWindowTitle(kit::text(u"qt.saveAs"));
    // The dialog reads the chosen type's patterns from its own list of filters, by place, never from the
    // text shown.
    if (auto *types = dialog->findChild<QComboBox *>(typesName))
        for (int at = 0; at < types->count(); ++at)
            types->setItemText(at, isolatedFilter(types->itemText(at)));
    // A path reads from the left, whatever the language of its folders' names.
    if (auto *folder = dialog->findChild<QComboBox *>(folderName))
        folder->setLayoutDirection(Qt::LeftToRight);
    dialog->setProxyModel(new IsolatedDetails(dialog));
}

} // namespace ui
