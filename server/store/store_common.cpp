/*
 * Parses query text and runs it inside the caller's transaction, turning a parse failure into
 * BadQuery before the engine is asked, and makes random document keys.
 */
#include <sodium.h>

#include "server/store/store.h"

namespace dv::server::store {

StoreResult<std::vector<Json>> runQueryText(Transaction& tx, std::string_view text,
                                            const facets::QueryParams& params, size_t limit) {
    auto parsed = query::parseQuery(text);
    if (!parsed) return storeFail(StoreError::Kind::BadQuery, parsed.error());
    return tx.run(*parsed, params, limit);
}

std::string newDocumentKey() {
    static const int init = sodium_init();
    (void)init;
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // 16 bytes give 32 hex digits plus the terminating zero.
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

}  // namespace dv::server::store
