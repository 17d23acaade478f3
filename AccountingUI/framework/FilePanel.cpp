#include "AccountingUI/framework/FilePanel.h"

#include <QComboBox>
#include <QFileDialog>
#include <QIdentityProxyModel>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

constexpr QChar leftToRightIsolate = u'\u2066';
constexpr QChar firstStrongIsolate = u'\u2068';
constexpr QChar popIsolate = u'\u2069';

// The files' sizes, kinds and dates as one run each. The names stay as Qt writes them: the dialog takes
// the name of a chosen file from the text it shows.
class IsolatedDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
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

QString leftToRight(const QString &text) {
    return leftToRightIsolate + text + popIsolate;
}

QString isolatedFilter(const QString &filter) {
    const qsizetype open = filter.lastIndexOf(u'(');
    if (open <= 0 || !filter.endsWith(u')'))
        return firstStrongIsolate + filter + popIsolate;
    return firstStrongIsolate + filter.left(open).trimmed() + popIsolate + u' ' +
           leftToRight(filter.mid(open));
}

void readRightToLeft(QFileDialog *dialog) {
    if (!dialog || dialog->layoutDirection() != Qt::RightToLeft)
        return;
    // The dialog reads the chosen type's patterns from its own list of filters, by place, never from the
    // text shown.
    if (auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s))
        for (int at = 0; at < types->count(); ++at)
            types->setItemText(at, isolatedFilter(types->itemText(at)));
    // A path reads from the left, whatever the language of its folders' names.
    if (auto *folder = dialog->findChild<QComboBox *>(u"lookInCombo"_s))
        folder->setLayoutDirection(Qt::LeftToRight);
    dialog->setProxyModel(new IsolatedDetails(dialog));
}

} // namespace ui
