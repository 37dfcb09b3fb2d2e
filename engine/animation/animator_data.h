#pragma once
// The animation graph of an animator, as scene data: layers of named states with clip lengths,
// a default state per layer, and transitions fired by triggers and bool flags. Many animators
// share one graph (every runner uses the runner graph).
#include <string>
#include <string_view>
#include <vector>

namespace dv::engine {

struct AnimState {
    std::string name;
    float clipSeconds = 1.0f;
    // Once its clip has played through, the state fades back to its layer's default state.
    bool exitToDefault = false;
    float exitFade = 0.25f;  // seconds of that fade
};

struct AnimCondition {
    enum class Kind { Trigger, BoolTrue, BoolFalse };
    Kind kind = Kind::Trigger;
    std::string parameter;
};

struct AnimTransition {
    std::string from;  // a state of the layer, or "" for any state
    std::string to;
    std::vector<AnimCondition> conditions;  // all must hold; triggers among them are consumed
    float fade = 0.25f;
    int layer = 0;

    static AnimTransition onTrigger(std::string from, std::string trigger, std::string to, float fade = 0.25f,
                                    int layer = 0) {
        return {std::move(from),
                std::move(to),
                {{AnimCondition::Kind::Trigger, std::move(trigger)}},
                fade,
                layer};
    }
    static AnimTransition onBool(std::string from, std::string flag, bool value, std::string to,
                                 float fade = 0.25f, int layer = 0) {
        auto kind = value ? AnimCondition::Kind::BoolTrue : AnimCondition::Kind::BoolFalse;
        return {std::move(from), std::move(to), {{kind, std::move(flag)}}, fade, layer};
    }
};

struct AnimLayer {
    std::string name;
    std::string defaultState;  // empty: the layer's first state
    std::vector<AnimState> states;
};

struct AnimatorData {
    std::vector<AnimLayer> layers;
    std::vector<AnimTransition> transitions;

    const AnimState* find(int layer, std::string_view state) const {
        if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
        for (const auto& s : layers[layer].states)
            if (s.name == state) return &s;
        return nullptr;
    }
    const AnimState* defaultState(int layer) const {
        if (layer < 0 || layer >= static_cast<int>(layers.size()) || layers[layer].states.empty())
            return nullptr;
        const AnimLayer& l = layers[layer];
        if (l.defaultState.empty()) return &l.states.front();
        return find(layer, l.defaultState);
    }
};

}  // namespace dv::engine
