/*
 * Admits a client by its first datagram: size, then format, version, ticket, and last the ticket's
 * match with the hello; the first failure gives the reason returned.
 */
#include "protocol/hello.h"

#include "protocol/message.h"

namespace dv::protocol {

dv::Expected<Ticket, const char*> checkHello(std::span<const std::uint8_t> datagram,
                                             const HelloRules& rules) {
    Hello hello;
    if (datagram.size() > rules.maxDatagram || !decode(datagram, hello))
        return dv::unexpected("no valid hello");
    if (hello.version != rules.version) return dv::unexpected("protocol version differs");
    auto ticket = verifyTicket(hello.ticket, rules.ticketKey, rules.nowUnix);
    if (!ticket) return dv::unexpected("ticket refused");
    if (hello.userId.empty() || ticket->userId != hello.userId)
        return dv::unexpected("ticket is for another user");
    // A hello without a nickname passes; the caller finds the name in the returned ticket.
    if (!hello.nickname.empty() && hello.nickname != ticket->nickname)
        return dv::unexpected("ticket is for another nickname");
    return std::move(*ticket);
}

}  // namespace dv::protocol
