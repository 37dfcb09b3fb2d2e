// The placeholder ad over the ads stand-in: an ad is ready only a tick after its load, one ad is
// up at a time, and the screen's buttons end it with the event they name.
#include "render/ad_screen.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace dv::render {
namespace {

using services::AdEvent;
using services::AdKind;

TEST(AdStandIn, ReadyAfterATickShownOnceAtATime) {
    engine::World w;
    auto& ads = w.system<services::AdStandIn>();
    ads.load(AdKind::Interstitial);
    EXPECT_FALSE(ads.show(AdKind::Interstitial)) << "ready only at the next tick, never inside the call";
    w.tick(0.02);
    ads.load(AdKind::Rewarded);
    w.tick(0.02);
    ASSERT_TRUE(ads.show(AdKind::Interstitial));
    EXPECT_FALSE(ads.show(AdKind::Rewarded)) << "another ad is up";
    EXPECT_FALSE(ads.isReady(AdKind::Interstitial)) << "a shown ad is spent";
    ads.skip();
    ads.complete();  // nothing is up any more: no event
    ASSERT_TRUE(ads.show(AdKind::Rewarded));
    ads.complete();
    // Copied into plain pairs so order and count are compared together: an event from the
    // complete() after the skip would show up as a seventh entry.
    std::vector<std::pair<AdKind, AdEvent>> heard;
    for (const auto& e : ads.events()) heard.emplace_back(e.kind, e.event);
    const std::vector<std::pair<AdKind, AdEvent>> expect = {
        {AdKind::Interstitial, AdEvent::Ready}, {AdKind::Rewarded, AdEvent::Ready},
        {AdKind::Interstitial, AdEvent::Shown}, {AdKind::Interstitial, AdEvent::Skipped},
        {AdKind::Rewarded, AdEvent::Shown},     {AdKind::Rewarded, AdEvent::Completed},
    };
    EXPECT_EQ(heard, expect);
}

TEST(AdScreen, ItsButtonsEndTheAdWithTheirEvent) {
    struct Case {
        const char* where;
        engine::Vec2 at;  // canvas units
        std::optional<AdEvent> ends;
    };
    // Centre and corner of the skip button lie 155 by 50 units apart, and the corner case shows
    // that the edge itself counts as inside.
    const Case cases[] = {
        {"the skip button's centre", {1715, 100}, AdEvent::Skipped},
        {"the skip button's top-left corner", {1560, 50}, AdEvent::Skipped},
        {"the complete button", {960, 860}, AdEvent::Completed},
        {"the ad's middle", {960, 450}, std::nullopt},
        {"just right of the complete button", {1261, 860}, std::nullopt},
    };
    for (const auto& c : cases) {
        engine::World w;
        auto& ads = w.system<services::AdStandIn>();
        ads.load(AdKind::Rewarded);
        w.tick(0.02);
        ASSERT_TRUE(ads.show(AdKind::Rewarded));
        std::vector<UiCommand> screen;
        gatherAdScreen(AdKind::Rewarded, screen);
        EXPECT_GE(screen.size(), 6u);
        // A point off both buttons gives an empty optional, so nothing is pressed and the ad has
        // to stay up.
        if (auto button = adButtonAt(c.at)) press(ads, *button);
        if (c.ends) {
            EXPECT_FALSE(ads.showing()) << c.where;
            EXPECT_EQ(ads.events().back().event, *c.ends) << c.where;
        } else {
            EXPECT_TRUE(ads.showing()) << c.where << " is no button";
        }
    }
}

}  // namespace
}  // namespace dv::render
