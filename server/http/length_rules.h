#pragma once
// How a request's declared body length is judged before any of the body is read. The parser
// refuses what is malformed; these rules give the refusal its status, so a client learns whether
// it sent no length (411), too long a body (413) or a broken request (400).
#include <string_view>

namespace dv::server::http {

// Whether requests of this method carry a body, and so must give its Content-Length.
bool expectsBody(std::string_view method);

// The status for a Content-Length the parser refused. `rest` is the head from the refused
// header on (the parser has taken the lines before it); `framedBefore` says whether those lines
// already gave a length or a chunked encoding. One empty value counts as no length (411), one run
// of digits too long for any integer as too large (413); anything else (text, a sign, a list, a
// second length, a Transfer-Encoding beside it) is a bad request (400).
int statusForRefusedLength(std::string_view rest, bool framedBefore);

}  // namespace dv::server::http
