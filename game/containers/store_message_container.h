#pragma once
// StoreMessageContainer: the store and reward message table in the seven languages (table
// "StoreMessages" of data/texts): the purchase pop-up's messages, the two coin names, and the
// reward granted / failed notices. Published as Shared when created, and filled then.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "game/containers/language_fields.h"

class StoreMessageContainer : public dv::engine::Component {
  public:
    DV_LANGUAGE_FIELDS(std::string, purchaseContinues);
    DV_LANGUAGE_FIELDS(std::string, purchaseSuccessful);
    DV_LANGUAGE_FIELDS(std::string, purchaseFailed);
    DV_LANGUAGE_FIELDS(std::string, purchaseNoCurrency);
    DV_LANGUAGE_FIELDS(std::string, silverCoin);
    DV_LANGUAGE_FIELDS(std::string, premiumCoin);
    DV_LANGUAGE_FIELDS(std::string, rewardGranted);
    DV_LANGUAGE_FIELDS(std::string, rewardFailed);

    static constexpr std::string_view kTable = "StoreMessages";
    static StoreMessageContainer* Shared(dv::engine::World& world);
    void onCreate() override;
    void fillFrom(const dv::game::TextTables& tables);
    // The field of `family` ("purchaseFailed") for `code`; null for an unknown family or code.
    const std::string* text(std::string_view family, std::string_view code) const;
};
