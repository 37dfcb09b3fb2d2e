#pragma once
// The client end of a relay or chat connection over ENet (UDP): channel 0 reliable and ordered,
// channel 1 unreliable and sequenced. Serviced by poll() on the caller's thread.
#include <memory>

#include "protocol/transport.h"

namespace dv::services::net {

std::unique_ptr<protocol::ClientTransport> makeEnetTransport();

}  // namespace dv::services::net
