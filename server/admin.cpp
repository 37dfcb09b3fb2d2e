/*
 * Checks an operator's whole command line before it opens the store, then makes one edit or lookup
 * and turns the outcome into an exit code. Codes are 0 for success, 1 when the store or the
 * operation reports an error, and 2 for a command rejected here. Because the argument checks come
 * first, a mistyped command ends before any data is touched. Answers go to `out`, while usage,
 * warnings and errors go to `err`.
 */
#include "server/admin.h"

#include <charconv>
#include <ostream>

#include "engine/log.h"
#include "server/facets/operations.h"
#include "server/open_store.h"
#include "server/operator_data.h"

namespace dv::server {

namespace {
// Takes a number only when the entire text is one: "12x" stops before the end, "" has no digits
// and "3000000000" overflows 32 bits, so all three give nothing.
std::optional<std::int32_t> parseInt(const std::string& s) {
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

int report(const store::StoreResult<dv::Done>& r, std::ostream& out, std::ostream& err, const std::string& done) {
    if (!r) {
        err << "dashvale-server admin: " << r.error().message << "\n";
        return 1;
    }
    out << done << "\n";
    return 0;
}
}  // namespace

std::string adminHelp() {
    return "  admin set-version TEXT                               client version allowed to log in\n"
           "  admin set-season N                                   current season\n"
           "  admin set-price ITEMTYPE ITEMNAME CURRENCY PRICE     ITEMTYPE character|skin|dogtag, CURRENCY normal|premium\n"
           "  admin show-price ITEMTYPE ITEMNAME CURRENCY\n"
           "  admin grant-coins ID silverCoin|premiumCoin N         add N coins to the player with this id\n";
}

int runAdmin(const Settings& settings, std::ostream& out, std::ostream& err) {
    const auto& p = settings.positional;
    const std::string sub = p.size() > 1 ? p[1] : "";
    // positional[0] is "admin" itself, so the arguments start at index 2. The size test keeps the
    // unsigned subtraction from wrapping when no subcommand was given.
    const size_t args = p.size() > 2 ? p.size() - 2 : 0;
    auto usage = [&] {
        err << "usage: dashvale-server [--data-dir DIR | --db URL] admin ...\n" << adminHelp();
        return 2;
    };
    // The exact counts are what make the fixed indexes below valid: set-price with 4 arguments has
    // p[2] to p[5].
    const bool known = (sub == "set-version" && args == 1) || (sub == "set-season" && args == 1) ||
                       (sub == "set-price" && args == 4) || (sub == "show-price" && args == 3) ||
                       (sub == "grant-coins" && args == 3);
    if (!known) return usage();
    if (sub == "set-price" || sub == "show-price") {
        // The comma operator prints the message first and then yields 2 as the return value.
        if (!isItemType(p[2])) return err << "ITEMTYPE must be character, skin or dogtag\n", 2;
        if (p[3].empty() || p[3].size() > facets::kMaxTextArgument)
            return err << "ITEMNAME must have 1 to 256 bytes\n", 2;
        if (!isCurrency(p[4])) return err << "CURRENCY must be normal or premium\n", 2;
    }
    // Stays empty for set-version and show-price, which never dereference it.
    std::optional<std::int32_t> number;
    if (sub == "set-season" || sub == "set-price") {
        number = parseInt(sub == "set-season" ? p[2] : p[5]);
        if (!number || *number < (sub == "set-season" ? 1 : 0)) return err << (sub == "set-season" ? "N must be a whole number from 1\n" : "PRICE must be a whole number from 0\n"), 2;
    }

    if (sub == "grant-coins") {
        number = parseInt(p[4]);
        if (!number || *number < 1) return err << "N must be a whole number from 1\n", 2;
    }

    dv::log::setPrintLevel("warning");  // the operator wants the answer, not the start-up lines
    auto opened = openStore(settings);
    if (!opened) {
        err << "dashvale-server admin: " << opened.error().message << "\n";
        return 1;
    }
    store::Store& s = **opened;
    if (sub == "set-version") return report(setGameVersion(s, p[2]), out, err, "game version set to " + p[2]);
    if (sub == "set-season") {
        // Going back a season is allowed and only warned about; if the current one cannot be read,
        // the warning is skipped and setSeason still runs.
        auto current = readSeason(s);
        if (current && *number < *current)
            err << "warning: season " << *number << " is before the current season " << *current << "\n";
        return report(setSeason(s, *number), out, err, "season set to " + std::to_string(*number));
    }
    if (sub == "set-price")
        return report(setPrice(s, p[2], p[3], p[4], *number), out, err,
                      "price of " + p[2] + " " + p[3] + " in " + p[4] + " set to " + std::to_string(*number));
    if (sub == "grant-coins")
        return report(grantCoins(s, p[2], p[3], *number), out, err, std::to_string(*number) + " " + p[3] + " granted");
    // Only show-price is left at this point, since unknown subcommands have already returned.
    auto price = readPrice(s, p[2], p[3], p[4]);
    if (!price) {
        err << "dashvale-server admin: " << price.error().message << "\n";
        return 1;
    }
    out << *price << "\n";
    return 0;
}

}  // namespace dv::server
