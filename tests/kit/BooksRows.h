// Tables of books calls over the recording loopback server: each row's call must make exactly its one
// request (method, target below the company, Accept, JSON body) and succeed on the reply it is given.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "core/Coding.h"
#include "kit/BooksFixture.h"
#include "support/ApiFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace kit_testing {

inline const std::string base = "/api/v1/workspaces/w1/companies/c1";
inline const std::string fileAccept =
    "application/json, application/pdf, application/vnd.openxmlformats-officedocument.spreadsheetml.sheet, "
    "text/csv";

using Books = std::shared_ptr<kit::CompanyBooks>;
using Call = std::function<QCoro::Task<void>(Books)>;

template <class T> class DroppedValue final : public testing_support::TaskOf<T> {
public:
    using testing_support::TaskOf<T>::TaskOf;
    QString finish() override {
        this->take();
        return {};
    }
};

// Awaits a books call and drops its value, so that one table holds calls of every kind; one coroutine
// (awaitDone) awaits the calls of every type.
template <class T> QCoro::Task<void> done(QCoro::Task<T> call) {
    return testing_support::awaitDone(std::make_unique<DroppedValue<T>>(std::move(call)));
}
template <class T> QCoro::Task<T> valueOf(QCoro::Task<T> call) {
    T value = co_await std::move(call);
    co_return value;
}

inline kit::Day day(const char *iso) {
    return *kit::Day::fromIso(QString::fromLatin1(iso));
}

template <class T> T read(const std::string &json) {
    return api::decodeJson<T>(QByteArray::fromStdString(json));
}

// A copy, so that it outlives the error it came from, which is often a temporary.
inline std::optional<kit::ServerError> serverError(const std::exception_ptr &error) {
    const kit::ServerError *found = api::errorAs<kit::ServerError>(error);
    return found ? std::optional<kit::ServerError>(*found) : std::nullopt;
}

inline testing_support::ScriptedReply file(const char *type, std::string body = "x") {
    return testing_support::ScriptedReply::file(type, std::move(body));
}

struct BooksRow {
    const char *name;
    Call call;
    testing_support::ScriptedReply reply;
    std::string method;
    std::string target; // below the company
    std::optional<std::string> json = std::nullopt;
    std::string accept = "application/json";
};

class BooksRowsFixture : public BooksFixture {
protected:
    void answer(testing_support::ScriptedReply reply) {
        auth.onAuthorised([reply](const testing_support::RecordedRequest &) { return reply; });
    }

    void checkRows(const std::vector<BooksRow> &rows) {
        for (const BooksRow &r : rows) {
            SCOPED_TRACE(r.name);
            server.clear();
            answer(r.reply);
            const auto outcome = testing_support::settle(r.call(books()));
            ASSERT_TRUE(outcome);
            if (outcome->error) {
                ADD_FAILURE() << "the call failed";
                continue;
            }
            const std::vector<testing_support::RecordedRequest> requests = server.requests();
            ASSERT_EQ(requests.size(), 1u);
            const testing_support::RecordedRequest &sent = requests.front();
            EXPECT_EQ(sent.method, r.method);
            EXPECT_EQ(sent.target, base + r.target);
            EXPECT_EQ(sent.header("Accept"), r.accept);
            if (r.json) {
                EXPECT_TRUE(testing_support::sameJson(sent.body, *r.json)) << sent.body;
            } else if (sent.method != "POST" && sent.method != "PUT") {
                EXPECT_EQ(sent.body, "");
            }
        }
    }
};

} // namespace kit_testing
