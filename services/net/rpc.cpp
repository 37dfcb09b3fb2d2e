/*
 * Holds the non-template half of remote calls: text forms of argument types for logs, and the
 * table that matches a call to handlers by name and exact types. Matching handlers run in
 * registration order, and the outcome tells an unknown name from wrong arguments.
 */
#include "services/net/rpc.h"

namespace dv::services::net {

const char* argTypeName(ArgType t) {
    switch (t) {
        case ArgType::String:
            return "string";
        case ArgType::Int:
            return "int";
        case ArgType::Float:
            return "float";
        case ArgType::Bool:
            return "bool";
    }
    return "?";
}

std::string describeSignature(const std::vector<ArgType>& types) {
    std::string out = "(";
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i) out += ", ";
        out += argTypeName(types[i]);
    }
    return out + ")";
}

std::string describeArgs(const std::vector<RpcArg>& args) {
    std::vector<ArgType> types;
    for (auto& a : args) types.push_back(argTypeOf(a));
    return describeSignature(types);
}

void RpcHandlerTable::addHandler(std::string name, std::vector<ArgType> signature, Call call) {
    handlers_.push_back({std::move(name), std::move(signature), std::move(call)});
}

RpcHandlerTable::Outcome RpcHandlerTable::call(std::string_view name, const std::vector<RpcArg>& args) const {
    Outcome outcome = Outcome::NoSuchName;
    // By index: a handler may register more handlers while it runs.
    for (std::size_t k = 0; k < handlers_.size(); ++k) {
        const Handler& h = handlers_[k];
        if (h.name != name) continue;
        // Raised only from NoSuchName, so a later mismatch can't hide an earlier successful call.
        if (outcome == Outcome::NoSuchName) outcome = Outcome::WrongArguments;
        if (h.signature.size() != args.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < args.size() && same; ++i) same = h.signature[i] == argTypeOf(args[i]);
        if (!same) continue;
        // Copied because a handler that registers another can make the vector reallocate, which
        // would destroy the function while it runs and leave h dangling.
        Call call = h.call;
        call(args);
        outcome = Outcome::Called;
    }
    return outcome;
}

}  // namespace dv::services::net
