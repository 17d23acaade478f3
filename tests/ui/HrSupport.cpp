/*
 * Builds the accounts of a test company as JSON text and reads back what a test made the program
 * send. The staff are appended as extra accounts to a report setup before the server exists;
 * afterwards the recorded requests are searched for the one a test wants to compare.
 */
#include "ui/HrSupport.h"

namespace ui_testing {

ReportBooks::Setup staffCompany(QList<QString> permissions, int employees) {
    ReportBooks::Setup setup;
    setup.permissions = std::move(permissions);
    // Every object starts with a comma, so the results can be appended one after another. The
    // texts go in unescaped: none may hold a quote or a backslash.
    const auto employee = [](const char *id, const char *code, const char *ar, const char *en, bool group) {
        std::string made =
            std::string(R"(,{"id":")") + id + R"(","code":")" + code + R"(","nameAr":")" + ar + '"';
        // A null English name leaves the key out altogether, as for e3.
        if (en)
            made += std::string(R"(,"nameEn":")") + en + '"';
        return made + R"(,"type":"employee","class":"liabilities","isGroup":)" + (group ? "true" : "false") +
               R"(,"isActive":true})";
    };
    setup.moreAccounts = employee("g3", "3", "الموظفون", "Staff", true);
    // The steps add up: 2 gives e1 and e2, 0 leaves the group alone, and anything above 3 gives no
    // more than three.
    if (employees > 0)
        setup.moreAccounts += employee("e1", "3.1", "سامر خليل", "Samer Khalil", false);
    if (employees > 1)
        setup.moreAccounts += employee("e2", "3.2", "ليلى حداد", "Laila Haddad", false);
    if (employees > 2)
        setup.moreAccounts += employee("e3", "3.3", "عمر ناصر", nullptr, false);
    return setup;
}

std::string lastBody(const ReportBooks &data, const std::string &method, const std::string &pathEnd) {
    std::string body;
    // No break at a match, so a later request overwrites an earlier one.
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method &&
            (pathEnd.empty() ||
             (request.path.size() >= pathEnd.size() &&
              request.path.compare(request.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)))
            body = request.body;
    // Parsing and writing again drops the sender's spacing and sorts the keys, so expected texts
    // need their keys in alphabetical order. With no match the result is an empty string.
    return QJsonDocument::fromJson(QByteArray::fromStdString(body))
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

} // namespace ui_testing
