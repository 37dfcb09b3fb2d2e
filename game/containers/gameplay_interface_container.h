#pragma once
// GameplayInterfaceContainer: the in-match interface's shared references and the skill names.
// This part holds the skill names, one list per language indexed by skill number (0 = the empty
// slot); the suffix of Turkish is TUR here. Filled from the "GameplayInterfaceContainer" table
// when created; published as Shared. The interface's own references join it with the HUD.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "game/containers/text_tables.h"

class GameplayInterfaceContainer : public dv::engine::Component {
  public:
    std::vector<std::string> skillNamesTUR;
    std::vector<std::string> skillNamesENG;
    std::vector<std::string> skillNamesFR;
    std::vector<std::string> skillNamesGER;
    std::vector<std::string> skillNamesITA;
    std::vector<std::string> skillNamesSPA;
    std::vector<std::string> skillNamesPT;

    static constexpr std::string_view kTable = "GameplayInterfaceContainer";
    static GameplayInterfaceContainer* Shared(dv::engine::World& world);
    void onCreate() override;
    void fillFrom(const dv::game::TextTables& tables);
    // The list of a language code ("TR" picks skillNamesTUR); null for a code outside the seven.
    const std::vector<std::string>* skillNamesFor(std::string_view code) const;
    // One skill's name in `code`; null when the code or the number is unknown.
    const std::string* skillName(int skillNumber, std::string_view code) const;
};
