#pragma once
// Remote calls on the game side. A component that receives calls derives from RpcReceiver and
// registers each method under its name, usually in onCreate:
//
//     rpc("TakeDamage", &Player_Controller::TakeDamage);
//
// A call runs every registered method of its name whose parameter list is exactly the call's
// argument types in order (string, int, float, bool). Arguments are converted from C++ values:
// bool stays bool, other integers become int32, floating point becomes float, text becomes string.
#include <cassert>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "services/net/types.h"

namespace dv::services::net {

enum class ArgType : std::uint8_t { String = 0, Int = 1, Float = 2, Bool = 3 };  // RpcArg's index
inline ArgType argTypeOf(const RpcArg& a) {
    return static_cast<ArgType>(a.index());
}
const char* argTypeName(ArgType t);
// "(string, int)" for logs.
std::string describeArgs(const std::vector<RpcArg>& args);
std::string describeSignature(const std::vector<ArgType>& types);

template <typename T>
RpcArg toArg(T&& value) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        return RpcArg{value};
    } else if constexpr (std::is_enum_v<D>) {
        return RpcArg{static_cast<std::int32_t>(value)};
    } else if constexpr (std::is_integral_v<D>) {
        return RpcArg{static_cast<std::int32_t>(value)};
    } else if constexpr (std::is_floating_point_v<D>) {
        return RpcArg{static_cast<float>(value)};
    } else {
        static_assert(std::is_convertible_v<T, std::string_view>,
                      "a remote call takes string, int, float or bool");
        return RpcArg{std::string(std::string_view(value))};
    }
}

namespace detail {
template <typename P>
constexpr ArgType paramType() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        return ArgType::String;
    } else if constexpr (std::is_same_v<D, bool>) {
        return ArgType::Bool;
    } else if constexpr (std::is_same_v<D, int> || std::is_same_v<D, std::int32_t>) {
        return ArgType::Int;
    } else {
        static_assert(std::is_same_v<D, float>, "a remote call's method takes string, int, float or bool");
        return ArgType::Float;
    }
}

template <typename P>
decltype(auto) argAs(const RpcArg& a) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, std::string_view>)
        return std::string_view(std::get<std::string>(a));
    else if constexpr (std::is_same_v<D, std::string>)
        return std::get<std::string>(a);
    else if constexpr (std::is_same_v<D, bool>)
        return std::get<bool>(a);
    else if constexpr (std::is_same_v<D, float>)
        return std::get<float>(a);
    else
        return static_cast<D>(std::get<std::int32_t>(a));
}
}  // namespace detail

class RpcHandlerTable {
  public:
    using Call = std::function<void(const std::vector<RpcArg>&)>;
    struct Handler {
        std::string name;
        std::vector<ArgType> signature;
        Call call;
    };

    template <typename C, typename... P>
    void add(std::string name, C* self, void (C::*method)(P...)) {
        addHandler(std::move(name), {detail::paramType<P>()...},
                   [self, method](const std::vector<RpcArg>& args) {
                       [&]<std::size_t... I>(std::index_sequence<I...>) {
                           (self->*method)(detail::argAs<P>(args[I])...);
                       }
                       (std::index_sequence_for<P...>{});
                   });
    }
    template <typename C, typename... P>
    void add(std::string name, C* self, void (C::*method)(P...) const) {
        addHandler(std::move(name), {detail::paramType<P>()...},
                   [self, method](const std::vector<RpcArg>& args) {
                       [&]<std::size_t... I>(std::index_sequence<I...>) {
                           (self->*method)(detail::argAs<P>(args[I])...);
                       }
                       (std::index_sequence_for<P...>{});
                   });
    }

    enum class Outcome { NoSuchName, WrongArguments, Called };
    // Runs every handler with this name and exactly these argument types.
    Outcome call(std::string_view name, const std::vector<RpcArg>& args) const;
    const std::vector<Handler>& handlers() const { return handlers_; }

  private:
    void addHandler(std::string name, std::vector<ArgType> signature, Call call);

    std::vector<Handler> handlers_;
};

// Mix-in for components that receive remote calls.
class RpcReceiver {
  public:
    virtual ~RpcReceiver() = default;
    const RpcHandlerTable& rpcHandlers() const { return rpcTable_; }

  protected:
    template <typename C, typename... P>
    void rpc(std::string name, void (C::*method)(P...)) {
        C* self = dynamic_cast<C*>(this);
        assert(self && "rpc() registers a method of the receiving component itself");
        rpcTable_.add(std::move(name), self, method);
    }
    template <typename C, typename... P>
    void rpc(std::string name, void (C::*method)(P...) const) {
        C* self = dynamic_cast<C*>(this);
        assert(self && "rpc() registers a method of the receiving component itself");
        rpcTable_.add(std::move(name), self, method);
    }

  private:
    RpcHandlerTable rpcTable_;
};

}  // namespace dv::services::net
