#pragma once
// A room's name from a number drawn for it, in the number's shortest text form (as the race's
// and the party's rooms are named).
#include <string>

namespace dv::game {

std::string roomNameOf(float number);

}  // namespace dv::game
