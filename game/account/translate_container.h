#pragma once
// TranslateContainer: the labels of a scene with a language switch, refreshed together when the
// player picks another language. One per such scene, published as Shared when created.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/account/translation_tool.h"

class TranslateContainer : public dv::engine::Component {
  public:
    std::vector<dv::engine::Ref<TranslationTool>> translateList;

    static TranslateContainer* Shared(dv::engine::World& world);
    void onCreate() override;
    // Translate on every label of the list that still exists.
    void TranslateAll();
};
