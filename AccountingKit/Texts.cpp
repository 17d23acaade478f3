#include "AccountingKit/Texts.h"

#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "core/Client.h"
#include "core/Coding.h"
#include "core/Http.h"
#include "core/Operation.h"

#include <QFile>
#include <QSettings>

#include <algorithm>
#include <future>

namespace kit {

namespace {

// A placeholder's name: letters, digits and underscores, as the tables write them.
bool isPlaceholderName(QStringView name) {
    return !name.isEmpty() &&
           std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// What stands in the text for a placeholder no argument fills: between two blanks the word is left out
// with the blank before it ("The code is already in the list."); against a sign or an end of the text,
// an ellipsis keeps the sentence's shape ("debit …, credit …").
void leaveOut(QString &out, const QString &text, qsizetype close) {
    const bool inRunningText = out.endsWith(u' ') && close + 1 < text.size() && text.at(close + 1) == u' ';
    if (inRunningText)
        out.chop(1);
    else
        out += QChar(0x2026);
}

// One pass over the text: a value is inserted as it stands and never searched again, so an argument
// from the server cannot fill in, or break, another argument's placeholder. `tidy` leaves out the
// placeholders no argument fills.
QString substitute(const QString &text, const Texts::Args &args, bool tidy = false) {
    if (args.isEmpty() && !tidy)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'{', i);
        if (open < 0)
            break;
        out += QStringView(text).mid(i, open - i);
        const qsizetype close = text.indexOf(u'}', open + 1);
        if (close >= 0) {
            const QString name = text.mid(open + 1, close - open - 1);
            const auto value = args.constFind(name);
            if (value != args.cend()) {
                out += *value;
                i = close + 1;
                continue;
            }
            if (tidy && isPlaceholderName(name)) {
                leaveOut(out, text, close);
                i = close + 1;
                continue;
            }
        }
        out += u'{';
        i = open + 1;
    }
    out += QStringView(text).mid(i);
    return out;
}

// A count is written in plain digits, as QString::number gives it; anything else chooses no form.
std::optional<qint64> countOf(const Texts::Args &args) {
    const auto it = args.constFind(QStringLiteral("count"));
    if (it == args.cend())
        return std::nullopt;
    bool whole = false;
    const qint64 count = it->toLongLong(&whole);
    return whole ? std::optional<qint64>(count) : std::nullopt;
}

} // namespace

QStringView pluralCategory(Language language, qint64 count) {
    const quint64 n = count < 0 ? 0 - quint64(count) : quint64(count);
    if (language == Language::en)
        return n == 1 ? u"one" : u"other";
    const quint64 lastTwo = n % 100;
    if (n == 0)
        return u"zero";
    if (n == 1)
        return u"one";
    if (n == 2)
        return u"two";
    if (lastTwo >= 3 && lastTwo <= 10)
        return u"few";
    if (lastTwo >= 11)
        return u"many";
    return u"other";
}

std::optional<Language> Language::fromRaw(QStringView raw) {
    if (raw == u"ar")
        return Language(ar);
    if (raw == u"en")
        return Language(en);
    return std::nullopt;
}

QString Language::raw() const {
    return current == ar ? QStringLiteral("ar") : QStringLiteral("en");
}

size_t qHash(Language language, size_t seed) {
    return ::qHash(language.raw(), seed);
}

namespace {

// The start language's table being read by readAhead, until the first shared() takes it.
struct AheadRead {
    Language language;
    std::future<std::optional<Texts::Table>> table;
};
std::optional<AheadRead> &aheadRead() {
    static std::optional<AheadRead> read;
    return read;
}

QString tablePath(Language language) {
    return QStringLiteral(":/i18n/") + language.raw() + QStringLiteral(".json");
}

// A shipped table that could not be read stops the program: it cannot speak without it.
Texts::Table shippedOrStop(Language language, std::optional<Texts::Table> table) {
    if (!table)
        qFatal("contracts/i18n/%s.json is missing from the app", qPrintable(language.raw()));
    return std::move(*table);
}

} // namespace

Texts &Texts::shared() {
    // Never destroyed: the texts are needed until the very end of the program.
    static Texts *const instance = new Texts;
    return *instance;
}

void Texts::readAhead() {
    std::optional<AheadRead> &read = aheadRead();
    if (read)
        return;
    const Language language = startLanguage();
    read = AheadRead{
        language, std::async(std::launch::async, [language] { return readTableFile(tablePath(language)); })};
}

// Only the interface language's table is read here (or taken from readAhead); the other is read when first
// asked for, so that a start parses one table, not two.
Texts::Texts() : current(aheadRead() ? aheadRead()->language : startLanguage()) {
    if (std::optional<AheadRead> &read = aheadRead()) {
        tables[current.value()] = shippedOrStop(current, read->table.get());
        read.reset();
    }
    table(current);
}

Texts::Texts(std::array<Table, 2> t, Language language)
    : tables{std::move(t[0]), std::move(t[1])}, current(language) {}

const Texts::Table &Texts::table(Language language) const {
    std::optional<Table> &slot = tables[language.value()];
    if (!slot)
        slot = loadTable(language, tablePath(language));
    return *slot;
}

Language Texts::startLanguage() {
    const QVariant stored = QSettings().value(QStringLiteral("language"));
    const bool english = stored.typeId() == QMetaType::QString && stored.toString() == u"en";
    return english ? Language::en : Language::ar;
}

// The strict reader rather than QJsonDocument: it reads a table in a fraction of the time, which a start
// pays once.
std::optional<Texts::Table> Texts::readTable(const QByteArray &json) {
    try {
        const api::JsonReading reading(json);
        const api::JsonNode root = reading.root();
        if (root.type() != api::JsonNode::Type::object)
            return std::nullopt;
        Table table;
        table.reserve(root.size());
        bool texts = true;
        root.forEachMember([&](std::string_view key, const api::JsonNode &value) {
            if (value.type() != api::JsonNode::Type::text)
                texts = false;
            else if (texts)
                table.insert(api::textFromUtf8(key), value.toText());
        });
        if (!texts)
            return std::nullopt;
        return table;
    } catch (const api::DecodingError &) {
        return std::nullopt;
    }
}

std::optional<Texts::Table> Texts::readTableFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readTable(file.readAll());
}

Texts::Table Texts::loadTable(Language language, const QString &path) {
    return shippedOrStop(language, readTableFile(path));
}

const QString *Texts::form(QStringView key, const Args &args, Language in) const {
    const Table &t = table(in);
    const auto base = t.constFind(key.toString());
    if (base == t.cend())
        return nullptr;
    if (const std::optional<qint64> count = countOf(args)) {
        QString name = key.toString();
        name += u'.';
        name += pluralCategory(in, *count);
        const auto plural = t.constFind(name);
        if (plural != t.cend())
            return &*plural;
    }
    return &*base;
}

QString Texts::operator()(QStringView key, const Args &args) const {
    return formed(key, args, current);
}

QString Texts::formed(QStringView key, const Args &args, Language in) const {
    const QString *text = form(key, args, in);
    return substitute(text ? *text : key.toString(), args);
}

QString Texts::text(QStringView key, Language in) const {
    const QString k = key.toString();
    return table(in).value(k, k);
}

std::optional<QString> Texts::find(QStringView key) const {
    const Table &t = table(current);
    const auto it = t.constFind(key.toString());
    if (it == t.cend())
        return std::nullopt;
    return *it;
}

QString Texts::name(const QString &arabic, const std::optional<QString> &english) const {
    return current == Language::en && english ? *english : arabic;
}

QString Texts::listed(const QStringList &names) const {
    return names.join(current == Language::ar ? QStringLiteral("\u060C ") : QStringLiteral(", "));
}

QString Texts::error(const std::exception &error) const {
    return this->error(error, current);
}

QString Texts::error(const std::exception &error, Language in) const {
    if (const auto *server = dynamic_cast<const ServerError *>(&error)) {
        if (const QString *known = form(QString(QStringLiteral("error.") + server->code), server->args, in))
            // Each placeholder takes the argument of its name, as the server and the checks name them; a
            // refusal never shows a bare "{code}": a placeholder no argument fills is left out.
            return substitute(*known, server->args, true);
        // A code this program has no text for: a general sentence, never the bare key.
        // The code is isolated so that its full stops stay inside it in a right-to-left line.
        return formed(u"error.unknown", {}, in) + QStringLiteral(" (\u2066") + server->code +
               QStringLiteral("\u2069)");
    }
    // A write the server may have carried out: trying again blindly could do it twice.
    if (const auto *transport = dynamic_cast<const api::TransportError *>(&error);
        transport && transport->kind == api::TransportError::Kind::unanswered)
        return text(u"error.client.unanswered", in);
    if (const auto *large = dynamic_cast<const api::ReplyTooLarge *>(&error))
        return formed(u"error.client.replyTooLarge", {{QStringLiteral("size"), megabytes(large->limit)}}, in);
    // The server was reached but answered outside what it documents: saying "offline" would send the user
    // to check a connection that works.
    if (dynamic_cast<const api::UnexpectedResponseStatus *>(&error) ||
        dynamic_cast<const api::DecodingError *>(&error) ||
        dynamic_cast<const api::UnacceptableContentType *>(&error) ||
        dynamic_cast<const api::UnexpectedResponseBody *>(&error) ||
        dynamic_cast<const api::MissingResponseBody *>(&error))
        return formed(u"error.client.badReply", {}, in);
    return formed(u"error.client.offline", {}, in);
}

QString Texts::error(const std::exception_ptr &error) const {
    return this->error(error, current);
}

QString Texts::error(const std::exception_ptr &error, Language in) const {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return this->error(e, in);
    } catch (...) {
    }
    return formed(u"error.client.offline", {}, in);
}

void Texts::use(Language language) {
    // Read here, on the main thread, so that the current table is always read before anyone asks it.
    table(language);
    const bool changed = language != current;
    current = language;
    QSettings settings;
    settings.setValue(QStringLiteral("language"), language.raw());
    settings.setValue(QStringLiteral("AppleLanguages"), QStringList{language.raw()});
    if (changed)
        Q_EMIT languageChanged(language);
}

QString text(QStringView key, const Texts::Args &args) {
    return Texts::shared()(key, args);
}

} // namespace kit
