#pragma once
// Receiving side of the message catalogue. A component that receives remote calls derives from
// CatalogueReceiver<Itself>, names itself in `kReceiver` and registers each call by its name:
//
//     class PlayerSync : public Component, public CatalogueReceiver<PlayerSync> {
//         static constexpr std::string_view kReceiver = "PlayerSync";
//         void onCreate() override { receive<"StopSending", &PlayerSync::StopSending>(); }
//
// Registration asserts that the catalogue lists that call for this receiver with exactly the
// method's parameter types (a programming mistake otherwise). Each arriving call is then
// admitted only if its sender may send it (the master, the view's owner or anyone, as the
// catalogue says); a refused call is dropped with one log line and does not run.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "game/networking/message_catalogue.h"
#include "services/net/rpc.h"

namespace dv::game {

// A method name usable as a template argument: receive<"StopSending", ...>.
template <std::size_t N>
struct CallName {
    char text[N]{};
    constexpr CallName(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// True when the call being delivered to `receiver` on `self`'s object may run: the relay's sender
// is allowed by the catalogue's row. Calls run by game code directly (no sender) always may.
bool admitIncoming(const engine::Component& self, const RemoteCall& row);
// The catalogue row of a receiver's call. A call the catalogue does not list for this receiver
// with these types is a programming mistake: it asserts, and (without asserts) is not received.
const RemoteCall* catalogueRow(std::string_view method, std::string_view receiver,
                               std::span<const ArgType> types);

template <typename Derived>
class CatalogueReceiver : public services::net::RpcReceiver {
  protected:
    template <CallName Name, auto Method>
    void receive() {
        registerCall<Name, Method>(Method);
    }

  private:
    template <CallName Name, auto Method, typename C, typename... P>
    void registerCall(void (C::*)(P...)) {
        const ArgType types[] = {services::net::detail::paramType<P>()..., ArgType::String};
        row_<Name> =
            catalogueRow(Name.view(), Derived::kReceiver, std::span<const ArgType>(types, sizeof...(P)));
        if (!row_<Name>) return;
        rpc(std::string(Name.view()), &CatalogueReceiver::template admitted<Name, Method, P...>);
    }

    template <CallName Name, auto Method, typename... P>
    void admitted(P... args) {
        auto& self = static_cast<Derived&>(*this);
        if (!admitIncoming(self, *row_<Name>)) return;
        (self.*Method)(std::forward<P>(args)...);
    }

    template <CallName Name>
    static inline const RemoteCall* row_ = nullptr;
};

}  // namespace dv::game
