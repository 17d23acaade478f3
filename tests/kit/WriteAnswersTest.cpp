// A write answered with a success the client cannot take as the documented one: the change may have been
// made, so the user is told to reload before trying again, never invited to try again blindly.
#include "AccountingKit/Texts.h"
#include "kit/BooksRows.h"

using namespace testing_support;
using namespace kit_testing;
using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

struct Write {
    const char *name;
    Call call;
    int documented; // the success status the operation names
};

struct Answer {
    const char *name;
    ScriptedReply reply;
};

class WriteAnswersTest : public BooksRowsFixture {
protected:
    void TearDown() override { kit::Texts::shared().use(kit::Language::ar); }
};

} // namespace

TEST_F(WriteAnswersTest, AWriteAnsweredOutsideItsSuccessMayHaveBeenMade) {
    const std::vector<Write> writes = {
        {"an update (PUT) with a record",
         [](Books b) { return done(b->save(S::SectionInput{u"Sales"_s}, u"s1"_s)); }, 204},
        {"a create (POST) of a record", [](Books b) { return done(b->importEmployees("PK", false)); }, 200},
        {"a create without a body (POST)", [](Books b) { return done(b->makeBackup()); }, 200},
        {"a removal (DELETE)", [](Books b) { return b->deleteEmployeeSection(u"s1"_s); }, 204},
    };
    const std::vector<Answer> answers = {
        {"201 with a record", ScriptedReply::json(201, "{}")},
        {"202 without a body", ScriptedReply::empty(202)},
        {"200 with a record", ScriptedReply::json(200, R"({"a":1})")},
        {"204", ScriptedReply::empty(204)},
        {"200 with a page", ScriptedReply::file("text/html", "<html>saved</html>")},
        {"200 without a body", ScriptedReply::empty(200)},
    };
    for (const Write &write : writes) {
        for (const Answer &a : answers) {
            if (a.reply.status == write.documented && a.reply.status == 204)
                continue; // the documented success itself
            SCOPED_TRACE(std::string(write.name) + ", " + a.name);
            answer(a.reply);
            const std::exception_ptr error = failure(write.call(books()));
            const std::optional<kit::ServerError> unknown = serverError(error);
            ASSERT_TRUE(unknown);
            EXPECT_EQ(unknown->code, u"client.unanswered"_s);
            for (const kit::Language language : kit::Language::allCases()) {
                kit::Texts::shared().use(language);
                EXPECT_EQ(kit::Texts::shared().error(error),
                          kit::Texts::shared().text(u"error.client.unanswered", language));
            }
            kit::Texts::shared().use(kit::Language::ar);
        }
    }

    // A read answered the same way changed nothing: it is a reply the client does not understand.
    answer(ScriptedReply::json(201, "[]"));
    const std::exception_ptr read = failure(books()->employeeSections());
    EXPECT_TRUE(api::errorAs<api::UnexpectedResponseStatus>(read));
    EXPECT_EQ(kit::Texts::shared().error(read), kit::Texts::shared()(u"error.client.badReply"));
}
