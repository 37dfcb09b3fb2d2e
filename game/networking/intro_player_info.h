#pragma once
// IntroPlayerInfo: one contestant as announced by RegisterIncomingPlayer, on an object of its
// own ("BotNumber2" for the bot of place 2). The match intro shows it; PlayerModelAssigner copies
// a bot's identity from it.
#include <string>

#include "engine/component.h"

class IntroPlayerInfo : public dv::engine::Component {
  public:
    std::string characterName;  // "igor", "eva", "taiga", "dwayne", "mary", "lily"
    std::string playerNickname;
    int costumeNumber = 0;  // skin number of that character
    int dogtagNumber = 0;   // index into the dog-tag list
    int rankNumber = 0;
    int matchWonNumber = 0;
};
