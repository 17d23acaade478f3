// The search form of names, shared by every lookup that lets the user type part of a name: the account
// tree, the code and account pickers.
#pragma once

#include <QString>
#include <QStringView>

namespace kit {

// Arabic vowel marks (U+064B-U+0652) and the tatweel dropped; the hamza and madda forms of alef, teh
// marbuta, alef maksura and the hamza seats of waw and yeh folded to their plain letters (whole characters,
// so a decomposed letter folds like its precomposed form); then lower-cased, whatever the locale.
QString normalizedForSearch(QStringView text);

// What the user typed, ready to compare with codes: Arabic-Indic digits made Latin, then the space
// separators and tabs at both ends trimmed (line breaks stay).
QString preparedSearchText(QStringView text);

} // namespace kit
