/*
 * Maps each relay return code to a short English phrase, handed out as a string literal that lives
 * as long as the program and is never freed.
 */
#include "protocol/relay_messages.h"

namespace dv::protocol::relay {

// With no default case, a compiler that checks enum switches can warn when a new code lacks its
// phrase.
const char* returnCodeName(ReturnCode code) {
    switch (code) {
        case ReturnCode::Ok:
            return "ok";
        case ReturnCode::RoomNotFound:
            return "room not found";
        case ReturnCode::RoomFull:
            return "room full";
        case ReturnCode::RoomClosed:
            return "room closed";
        case ReturnCode::NoMatchFound:
            return "no match found";
        case ReturnCode::RoomExists:
            return "room exists";
        case ReturnCode::AlreadyInRoom:
            return "already in a room";
        case ReturnCode::NotInRoom:
            return "not in a room";
        case ReturnCode::InvalidRequest:
            return "invalid request";
        case ReturnCode::ConditionFailed:
            return "condition failed";
        case ReturnCode::NotMaster:
            return "not the master client";
        case ReturnCode::TooManyRooms:
            return "too many rooms";
        case ReturnCode::RoomElsewhere:
            return "room on another worker";
    }
    // Reached only by a value outside the enumerators, such as 13 cast to ReturnCode; returnCode()
    // already refuses those above kLastReturnCode when reading.
    return "unknown";
}

}  // namespace dv::protocol::relay
