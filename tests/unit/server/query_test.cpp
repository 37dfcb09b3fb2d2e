// The query subset: what it accepts, what it refuses, and that values never reach SQL text.
#include <gtest/gtest.h>

#include "server/facets/queries.h"
#include "server/query/query.h"
#include "server/query/sql.h"

namespace dv::server::query {
namespace {

using contract::Json;

TEST(QueryParser, ReadsTheOperationsFixedQueries) {
    auto version = parseQuery(server::facets::kGameVersionQuery);
    ASSERT_TRUE(version.ok()) << version.error();
    EXPECT_EQ(version->collection, "e_GameVersion");
    EXPECT_FALSE(version->filter);
    // The path holds what follows the variable, so "e.gameVersion" leaves one Name segment.
    EXPECT_EQ(version->returnPath, (std::vector<PathSegment>{{PathSegment::Kind::Name, "gameVersion"}}));

    auto nickname = parseQuery(server::facets::kNicknameQuery);
    ASSERT_TRUE(nickname.ok());
    ASSERT_TRUE(nickname->filter);
    EXPECT_EQ(nickname->filter->path, std::vector<std::string>{"nickname"});
    // The parameter's name is kept without its @ sign, which is how toSql's arguments name it too.
    EXPECT_EQ(nickname->filter->param, "un");

    auto price = parseQuery(server::facets::kPriceQuery);
    ASSERT_TRUE(price.ok());
    // The names come back in a fixed order, which the vector comparison checks along with the
    // names themselves.
    EXPECT_EQ(boundParameters(*price), (std::vector<std::string>{"itemType", "itemName", "currency"}));

    auto anyCase = parseQuery(server::facets::kFindNicknameAnyCaseQuery);
    ASSERT_TRUE(anyCase.ok()) << anyCase.error();
    ASSERT_TRUE(anyCase->filter);
    // LOWER is recorded as a flag on the filter, and the path stays the bare attribute. The plain
    // nickname query has the same path with the flag off.
    EXPECT_TRUE(anyCase->filter->folded);
    EXPECT_EQ(anyCase->filter->path, std::vector<std::string>{"nickname"});
    EXPECT_FALSE(nickname->filter->folded);

    // The variable may have any ordinary name, here "doc". Returning the variable itself leaves
    // the path empty, which stands for the whole document.
    auto whole = parseQuery("FOR doc IN e_PlayerProfile FILTER doc.id == @id RETURN doc");
    ASSERT_TRUE(whole.ok());
    EXPECT_TRUE(whole->returnPath.empty());
}

TEST(QueryParser, RefusesEverythingOutsideTheSubset) {
    // Most entries stay close to an accepted query, so that one rule at a time is tried. Those
    // without a remark include "=" and "!=" in place of "==", keywords used as the variable, a
    // quoted key in brackets, a bracket left open, and a name that begins with a digit. The last
    // path has nine segments.
    const char* refused[] = {
        "",
        "FOR e IN e_SeasonInfo",                                              // no RETURN
        "for e in e_SeasonInfo return e.season",                              // keywords are upper case
        "FOR e IN e_SeasonInfo RETURN x.season",                              // another variable
        "FOR e IN e_SeasonInfo RETURN e.season LIMIT 1",                      // trailing clause
        "FOR e IN e_SeasonInfo SORT e.season RETURN e.season",
        "FOR e IN e_PlayerProfile FILTER e.nickname == 'bob' RETURN e",       // literal instead of a parameter
        "FOR e IN e_PlayerProfile FILTER e.nickname != @un RETURN e",
        "FOR e IN e_PlayerProfile FILTER e.nickname = @un RETURN e",
        "FOR e IN e_PlayerProfile FILTER e == @un RETURN e",                  // no attribute
        "FOR e IN e_PlayerProfile FILTER e[@a] == @un RETURN e",              // filter paths are names only
        "FOR e IN e_PlayerProfile FILTER LOWER(e.nickname) == @un RETURN e",  // LOWER on both sides or neither
        "FOR e IN e_PlayerProfile FILTER e.nickname == LOWER(@un) RETURN e",
        "FOR e IN e_PlayerProfile FILTER LOWER e.nickname == LOWER @un RETURN e",
        "FOR e IN e_PlayerProfile FILTER LOWER(e.nickname == LOWER(@un)) RETURN e",
        "FOR e IN e_PlayerProfile FILTER UPPER(e.nickname) == UPPER(@un) RETURN e",
        "FOR LOWER IN e_PlayerProfile RETURN LOWER",
        "FOR e IN e_CustomizePrice RETURN e['character']",
        "FOR e IN e_CustomizePrice RETURN e[@a",
        "FOR e IN e_SeasonInfo RETURN e.season; DROP TABLE x",
        "FOR e IN e_SeasonInfo RETURN e.`season`",
        "FOR e IN e_SeasonInfo RETURN e.1season",
        "FOR FOR IN e_SeasonInfo RETURN FOR",
        "FOR e IN e_SeasonInfo RETURN e.a.b.c.d.e.f.g.h.i",                   // path too long
    };
    for (const char* q : refused) EXPECT_FALSE(parseQuery(q).ok()) << q;
    // The padding is only blanks in front of one of the fixed queries, so the size of the text is
    // what is tried, not its words.
    EXPECT_FALSE(parseQuery(std::string(2000, ' ') + server::facets::kSeasonQuery).ok())
        << "over the length limit";
}

TEST(SqlTranslation, BindsEveryValueAndNamesOnlyKnownCollections) {
    // The text holds both kinds of quote, so pasted into SQL it would end a string literal or a
    // quoted name. The word DROP is the marker looked for in the SQL text below.
    const std::string hostile = "x' OR '1'='1\"; DROP TABLE \"e_PlayerProfile\"; --";
    for (SqlDialect d : {SqlDialect::Sqlite, SqlDialect::Postgres}) {
        auto q = parseQuery(server::facets::kNicknameQuery);
        auto sql = toSql(*q, {{"un", Json(hostile)}}, d, 1);
        ASSERT_TRUE(sql.ok()) << sql.error();
        EXPECT_EQ(sql->text.find("DROP"), std::string::npos) << sql->text;
        // The hostile text is one bound value, intact (PostgreSQL gets it as JSON text).
        bool bound = false;
        for (const auto& p : sql->params) {
            // A parameter that holds something other than a string gives null here and is skipped.
            const auto* text = std::get_if<std::string>(&p.value);
            if (!text) continue;
            // Parsing with exceptions off turns text that is not JSON into a discarded value. So
            // the raw form matches by the first comparison below and the quoted JSON form by the
            // second, whichever the dialect uses.
            Json asJson = Json::parse(*text, nullptr, false);
            bound |= *text == hostile || (asJson.is_string() && asJson == hostile);
        }
        EXPECT_TRUE(bound);

        auto anyCase = parseQuery(server::facets::kFindNicknameAnyCaseQuery);
        auto anyCaseSql = toSql(*anyCase, {{"nickname", Json(hostile)}}, d, 1);
        ASSERT_TRUE(anyCaseSql.ok()) << anyCaseSql.error();
        EXPECT_EQ(anyCaseSql->text.find("DROP"), std::string::npos);
        ASSERT_EQ(anyCaseSql->params.size(), 1u);
        // The case-insensitive query binds the plain text in both dialects, not its JSON form, so
        // it is compared directly.
        EXPECT_EQ(std::get<std::string>(anyCaseSql->params[0].value), hostile);
        // A number has no lower case, so it is refused instead of being turned into text.
        EXPECT_FALSE(toSql(*anyCase, {{"nickname", Json(5)}}, d, 1).ok()) << "LOWER compares text only";

        auto price = parseQuery(server::facets::kPriceQuery);
        auto priceSql = toSql(*price, {{"itemType", Json("skin")}, {"itemName", Json(hostile)}, {"currency", Json("normal")}}, d, 1);
        ASSERT_TRUE(priceSql.ok());
        EXPECT_EQ(priceSql->text.find("DROP"), std::string::npos);
        // All three parameters are bound, including those that name attributes; none of them
        // becomes part of the SQL text.
        EXPECT_EQ(priceSql->params.size(), 3u);
    }
    // The parser takes this, since it checks the form and not the collection's name. The refusal
    // has to come from toSql, before there is any SQL to run.
    auto other = parseQuery("FOR e IN signin_accounts RETURN e.credential_hash");
    ASSERT_TRUE(other.ok());
    EXPECT_FALSE(toSql(*other, {}, SqlDialect::Sqlite, 1).ok()) << "only the game's collections can be queried";
}

TEST(SqlTranslation, ParametersMustMatchTheQuery) {
    auto q = parseQuery(server::facets::kNicknameQuery);
    // The arguments must be exactly the query's parameters: one missing is an error, and so is one
    // too many, even when "un" itself is given properly.
    EXPECT_FALSE(toSql(*q, {}, SqlDialect::Sqlite, 1).ok()) << "unbound";
    EXPECT_FALSE(toSql(*q, {{"un", Json("a")}, {"extra", Json(1)}}, SqlDialect::Sqlite, 1).ok()) << "unused";
    // The array has a single element, and still it is not unwrapped to that element.
    EXPECT_FALSE(toSql(*q, {{"un", Json::array({1})}}, SqlDialect::Sqlite, 1).ok()) << "not a scalar";
    auto price = parseQuery(server::facets::kPriceQuery);
    // The other two values are text, so the number given for itemType is the one thing wrong. Both
    // dialects take attribute names as values, so the type has to be checked before the SQL is
    // built.
    EXPECT_FALSE(toSql(*price, {{"itemType", Json(1)}, {"itemName", Json("a")}, {"currency", Json("normal")}},
                       SqlDialect::Postgres, 1)
                     .ok())
        << "an attribute name must be text";
}

}  // namespace
}  // namespace dv::server::query
