/*
 * Turns query text into a Query tree by recursive descent with one token of lookahead. Lexer cuts
 * the text into tokens on demand, and Parser holds the current one in tok_ and matches the grammar
 * from left to right. Text the lexer can't read becomes a Bad token, which no grammar rule
 * accepts, so lexical and syntax errors leave by the same route: the first failed match returns
 * its message and parsing stops. A parser is used for one text and then dropped.
 */
#include "server/query/query.h"

#include <cctype>

namespace dv::server::query {

namespace {
// For Param, text is the name without '@'. For Bad it is the offending character or a short
// reason, which can end up in the error message.
struct Token {
    enum class Kind { Name, Param, Dot, LBracket, RBracket, LParen, RParen, Equals, End, Bad };
    Kind kind;
    std::string text;
};

// Keeps only a view of the text, so the caller's characters must outlive the lexer.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    // At the end of the text each further call gives End again, so the parser may look ahead
    // without checking.
    Token next() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
        if (i_ >= s_.size()) return {Token::Kind::End, {}};
        char c = s_[i_];
        if (c == '.') return ++i_, Token{Token::Kind::Dot, "."};
        if (c == '[') return ++i_, Token{Token::Kind::LBracket, "["};
        if (c == ']') return ++i_, Token{Token::Kind::RBracket, "]"};
        if (c == '(') return ++i_, Token{Token::Kind::LParen, "("};
        if (c == ')') return ++i_, Token{Token::Kind::RParen, ")"};
        if (c == '=') {
            if (i_ + 1 < s_.size() && s_[i_ + 1] == '=') return i_ += 2, Token{Token::Kind::Equals, "=="};
            // i_ stays on the '=' here; that does no harm because the parser never advances past a
            // Bad token.
            return {Token::Kind::Bad, "="};
        }
        if (c == '@') {
            ++i_;
            // The name must follow '@' directly: "@ id" gives an empty name and so a Bad token.
            std::string name = readName();
            if (name.empty()) return {Token::Kind::Bad, "@"};
            return {Token::Kind::Param, name};
        }
        std::string name = readName();
        // Reached by digits, quotes and other signs, which is why a literal such as 7 or "x" can't
        // appear in a query.
        if (name.empty()) return {Token::Kind::Bad, std::string(1, c)};
        return {Token::Kind::Name, name};
    }

private:
    // Returns "" and leaves i_ alone when the next character can't start a name; callers tell
    // failure by the empty result.
    std::string readName() {
        size_t start = i_;
        // The cast matters: std::isalpha is undefined for negative values, which a plain char can
        // hold for bytes above 127.
        auto isStart = [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_'; };
        auto isPart = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
        if (i_ < s_.size() && isStart(s_[i_])) {
            ++i_;
            while (i_ < s_.size() && isPart(s_[i_])) ++i_;
        }
        return std::string(s_.substr(start, i_ - start));
    }
    std::string_view s_;
    size_t i_ = 0;
};

// The matching helpers below advance only on success, so after a failed match tok_ is still the
// token that didn't fit.
class Parser {
public:
    explicit Parser(std::string_view text) : lex_(text) { advance(); }

    // For example, FOR p IN e_Friend FILTER p.a.b == @x RETURN p.c[@y] gives variable p, filter
    // path {a, b} with param x, and a return path of Name c, then Param y.
    dv::Expected<Query, std::string> parse() {
        Query q;
        if (!keyword("FOR")) return error("expected FOR");
        if (!name(q.variable)) return error("expected a variable name after FOR");
        if (!keyword("IN")) return error("expected IN");
        if (!name(q.collection)) return error("expected a collection name after IN");
        if (isKeyword("FILTER")) {
            advance();
            Filter f;
            // Only peeks; the next line consumes LOWER and its bracket. The flag then demands the
            // same form on the right side of ==.
            f.folded = isKeyword("LOWER");
            if (f.folded && !(keyword("LOWER") && punctuation(Token::Kind::LParen)))
                return error("LOWER takes its argument in parentheses");
            if (!variable(q.variable)) return error("FILTER must start with the loop variable");
            while (tok_.kind == Token::Kind::Dot) {
                advance();
                std::string attr;
                if (!name(attr)) return error("expected an attribute name after '.'");
                f.path.push_back(std::move(attr));
            }
            // An empty path would compare the whole document, so at least one attribute is
            // required, and at most kMaxPathSegments.
            if (f.path.empty() || f.path.size() > kMaxPathSegments) return error("FILTER needs an attribute path");
            if (f.folded && !punctuation(Token::Kind::RParen)) return error("expected ')'");
            if (tok_.kind != Token::Kind::Equals) return error("FILTER supports only ==");
            advance();
            if (f.folded && !(keyword("LOWER") && punctuation(Token::Kind::LParen)))
                return error("LOWER on one side needs LOWER on the other");
            if (tok_.kind != Token::Kind::Param) return error("FILTER compares with a bound parameter only");
            f.param = tok_.text;
            advance();
            if (f.folded && !punctuation(Token::Kind::RParen)) return error("expected ')'");
            q.filter = std::move(f);
        }
        if (!keyword("RETURN")) return error("expected RETURN");
        if (!variable(q.variable)) return error("RETURN must start with the loop variable");
        while (tok_.kind == Token::Kind::Dot || tok_.kind == Token::Kind::LBracket) {
            if (tok_.kind == Token::Kind::Dot) {
                advance();
                std::string attr;
                if (!name(attr)) return error("expected an attribute name after '.'");
                q.returnPath.push_back({PathSegment::Kind::Name, std::move(attr)});
            } else {
                advance();
                if (tok_.kind != Token::Kind::Param) return error("only a bound parameter may stand in []");
                q.returnPath.push_back({PathSegment::Kind::Param, tok_.text});
                advance();
                if (tok_.kind != Token::Kind::RBracket) return error("expected ']'");
                advance();
            }
            // Checked after each segment, so the ninth one is refused as soon as it is read.
            if (q.returnPath.size() > kMaxPathSegments) return error("the path is too long");
        }
        // Without this test, trailing text would be ignored: "RETURN p;" fails here on the Bad
        // token ';'.
        if (tok_.kind != Token::Kind::End) return error("unexpected text after RETURN: '" + tok_.text + "'");
        return q;
    }

private:
    void advance() {
        tok_ = lex_.next();
        // Done at the single point where tokens arrive, so variables, collections, attributes and
        // parameters share the limit: 64 characters pass, 65 don't.
        if ((tok_.kind == Token::Kind::Name || tok_.kind == Token::Kind::Param) && tok_.text.size() > kMaxNameLength)
            tok_ = {Token::Kind::Bad, "name too long"};
    }
    bool isKeyword(const char* kw) const { return tok_.kind == Token::Kind::Name && tok_.text == kw; }
    bool keyword(const char* kw) {
        if (!isKeyword(kw)) return false;
        advance();
        return true;
    }
    // The match is exact, so "for" is an ordinary name. Parameters aren't tested, since '@'
    // already sets them apart.
    bool reserved(const std::string& s) const {
        return s == "FOR" || s == "IN" || s == "FILTER" || s == "RETURN" || s == "LOWER";
    }
    bool name(std::string& out) {
        if (tok_.kind != Token::Kind::Name || reserved(tok_.text)) return false;
        out = tok_.text;
        advance();
        return true;
    }
    bool punctuation(Token::Kind kind) {
        if (tok_.kind != kind) return false;
        advance();
        return true;
    }
    // Requires the name bound after FOR; any other name here is an error.
    bool variable(const std::string& expected) {
        if (tok_.kind != Token::Kind::Name || tok_.text != expected) return false;
        advance();
        return true;
    }
    static dv::Unexpected<std::string> error(std::string message) { return dv::unexpected(std::move(message)); }

    Lexer lex_;
    Token tok_{Token::Kind::End, {}};
};
}  // namespace

dv::Expected<Query, std::string> parseQuery(std::string_view text) {
    if (text.size() > kMaxQueryText) return dv::unexpected(std::string("the query is too long"));
    return Parser(text).parse();
}

// A parameter used in both the filter and the path is listed twice.
std::vector<std::string> boundParameters(const Query& q) {
    std::vector<std::string> out;
    if (q.filter) out.push_back(q.filter->param);
    for (const auto& s : q.returnPath)
        if (s.kind == PathSegment::Kind::Param) out.push_back(s.text);
    return out;
}

}  // namespace dv::server::query
