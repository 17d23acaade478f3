// Qt's own dialogs (file, print) at a size their texts fit in. Header only: the documents module, which
// opens the print dialog, links no screen code.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace ui {

// The width a text takes on a button or a heading in the widget's font, its mnemonic mark left out.
inline int textWidth(const QWidget *widget, QString text) {
    text.remove(QLatin1Char('&'));
    return widget->fontMetrics().horizontalAdvance(text);
}

// Qt lays its dialogs out for English texts: in Arabic their buttons, column headings and title come
// out cut. Each button and heading is widened to its text and the dialog to its title; run it once the
// dialog is shown, when Qt has made its widgets.
inline void fitToTexts(QDialog *dialog) {
    constexpr int buttonPadding = 24;  // the frame and the space either side of a button's text
    constexpr int headingPadding = 28; // the sort mark and the section's margins
    constexpr int titleRoom = 160;     // the window frame's own buttons beside the title
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text().isEmpty())
            continue;
        // A mnemonic mark inside an Arabic word breaks its letters apart ("افـتح").
        if (button->text().contains(QLatin1Char('&')) && button->text().isRightToLeft())
            button->setText(QString(button->text()).remove(QLatin1Char('&')));
        const int wanted = textWidth(button, button->text()) + buttonPadding +
                           (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        if (button->minimumWidth() < wanted)
            button->setMinimumWidth(wanted);
    }
    int columnsBeyond = 0; // how much wider the widest list's columns are than its view
    for (QHeaderView *header : dialog->findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal || !header->model())
            continue;
        for (int section = 0; section < header->count(); ++section) {
            const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
            const int wanted = textWidth(header, text) + headingPadding;
            if (header->sectionSize(section) < wanted)
                header->resizeSection(section, wanted);
        }
        // Room for the scroll bar too: the folder's files arrive after the dialog is shown.
        const int bar = header->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, header);
        if (header->isVisible())
            columnsBeyond = std::max(columnsBeyond, header->length() + bar - header->width());
    }
    const int least =
        std::max({dialog->minimumSizeHint().width(), textWidth(dialog, dialog->windowTitle()) + titleRoom,
                  dialog->width() + columnsBeyond});
    if (dialog->minimumWidth() < least)
        dialog->setMinimumWidth(least);
    if (dialog->width() < least)
        dialog->resize(least, dialog->height());
}

} // namespace ui
