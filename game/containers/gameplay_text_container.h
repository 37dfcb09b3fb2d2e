#pragma once
// GameplayTextContainer: the combat messages in the seven languages (table
// "GameplayTextContainer" of data/texts). Published as Shared when created, and filled from the
// world's text tables then.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "game/containers/language_fields.h"

class GameplayTextContainer : public dv::engine::Component {
  public:
    DV_LANGUAGE_FIELDS(std::string, skillMessageSuccess);
    DV_LANGUAGE_FIELDS(std::string, skillMessageError);
    DV_LANGUAGE_FIELDS(std::string, skillMessageErrorAlt);
    DV_LANGUAGE_FIELDS(std::string, actionMessageGotHit);
    DV_LANGUAGE_FIELDS(std::string, actionMessageHitEnemy);
    DV_LANGUAGE_FIELDS(std::string, actionMessageGotShieldHit);
    DV_LANGUAGE_FIELDS(std::string, actionMessageEnemyGotShieldHit);
    DV_LANGUAGE_FIELDS(std::string, actionObstacleProfile);
    DV_LANGUAGE_FIELDS(std::string, actionSilence);
    DV_LANGUAGE_FIELDS(std::string, actionSlow);

    static constexpr std::string_view kTable = "GameplayTextContainer";
    static GameplayTextContainer* Shared(dv::engine::World& world);
    void onCreate() override;
    void fillFrom(const dv::game::TextTables& tables);
    // The field of `family` ("actionSlow") for language `code`; null for an unknown family or a
    // code outside the seven (the caller keeps the text it shows).
    const std::string* text(std::string_view family, std::string_view code) const;
};
