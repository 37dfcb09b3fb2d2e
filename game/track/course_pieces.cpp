/*
 * Turns course data into scene objects. buildBlock makes a root and passes its pieces one by one
 * to buildPiece, which makes either a tagged trigger volume or a complete mystery box with network
 * view, animation, sound, controller and two visible parts. A view counter is handed along by
 * reference, and only mystery boxes advance it. All boxes share one animation graph and one
 * material template.
 */
#include "game/track/course_pieces.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/particle_effect.h"
#include "engine/physics/collider.h"
#include "game/networking/game_network_view.h"
#include "game/track/action_events.h"
#include "game/track/mystery_box_controller.h"
#include "game/track/renderer.h"

namespace dv::game {

namespace {
// Built on the first call and then shared; the data is const, so no box can change it for the
// others.
std::shared_ptr<const engine::AnimatorData> boxGraph() {
    static const auto kGraph = [] {
        auto data = std::make_shared<engine::AnimatorData>();
        data->layers.push_back({"Base", "Lucky_Box_Idle", {{"Lucky_Box_Idle", 1.0f, false, 0.25f},
                                                           {"Lucky_Box_Open", 1.0f, false, 0.25f}}});
        return std::shared_ptr<const engine::AnimatorData>(data);
    }();
    return kGraph;
}

// This one object is the template of every box. MysteryBoxController clones it per box, so a
// change to one box's copy does not show on the rest.
std::shared_ptr<Material> boxMaterial() {
    static const auto kMaterial = std::make_shared<Material>(Material{"Lucky Box", {{"_Cutoff", 0.0f}}});
    return kMaterial;
}

}  // namespace

engine::SceneObject& buildPiece(engine::World& world, const CoursePiece& piece, engine::SceneObject* parent,
                                int& nextBoxView) {
    if (piece.kind == CoursePiece::Kind::MysteryBox) {
        // Parts and material before the controller, which copies the material when created.
        auto& box = world.createObject(piece.name, parent);
        // The box stays inactive while it is assembled, so that the controller finds its material
        // and parts filled in when the box is switched on at the end.
        box.setActive(false);
        box.transform.localPosition = piece.position;
        // Volumes take no number: from 100, the pieces volume, box, volume, box give the boxes 100
        // and 101. An inactive box uses up its number as well.
        box.addComponent<GameNetworkView>(ViewKind::MysteryBox, nextBoxView++);
        box.addComponent<engine::BoxCollider>(piece.size, true);
        box.addComponent<engine::Animator>(boxGraph());
        auto& sparkle = box.addComponent<engine::ParticleEffect>();
        sparkle.loop = true;
        box.addComponent<engine::AudioSource>("LuckyBoxOpen");
        auto& controller = box.addComponent<MysteryBoxController>();
        controller.matToClone = boxMaterial();
        for (const char* part : {"BoxBody", "BoxLid"}) {
            auto& p = world.createObject(part, &box);
            p.addComponent<Renderer>(boxMaterial());
            controller.matToInstance.emplace_back(&p);
        }
        box.setActive(piece.active);
        return box;
    }
    auto& o = world.createObject(piece.name, parent);
    o.setTag(piece.tag);
    o.transform.localPosition = piece.position;
    o.addComponent<engine::BoxCollider>(piece.size, true);
    if (piece.tag == "TutorialEvent") o.addComponent<ActionEvents>(piece.actionDirection);
    if (!piece.active) o.setActive(false);
    return o;
}

engine::SceneObject& buildBlock(engine::World& world, const BlockData& block, engine::SceneObject& parent,
                                int firstBoxView) {
    auto& root = world.createObject("Block " + block.name, &parent);
    int view = firstBoxView;
    for (const auto& piece : block.pieces) buildPiece(world, piece, &root, view);
    return root;
}

}  // namespace dv::game
