/*
 * Runs the reward calendar: DailyRewardContainer gathers the panel's widgets into parallel lists,
 * and DailyRewardManager combines them with the reward list, the saved progress and today's date.
 * The preferences hold a claimed mark per row, the index of the next row and the date of the last
 * collection; UpdateUIElements makes a button pressable only for that index and only when the date
 * differs. A press goes through CollectReward to the backend, and a granted answer reaches
 * collected, which saves, reloads and redraws in that order. Either outcome ends in
 * OpenInfoWindow.
 */
#include "game/daily/daily_reward_manager.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/account/time_manager.h"
#include "game/containers/language_fields.h"
#include "game/containers/preference_keys.h"
#include "game/daily/reward_claim.h"
#include "game/menu/main_menu_ui_container.h"

namespace {
constexpr const char* kIndexKey = "currentDailyRewardIndex";
constexpr const char* kDayKey = "lastDailyRewardClaimDay";
constexpr const char* kMonthKey = "lastDailyRewardClaimMonth";
constexpr const char* kYearKey = "lastDailyRewardClaimYear";

// Row 0 is saved under "dailyReward0_c". Players' progress is stored under these names, so a
// changed format would lose their marks.
std::string claimedKey(std::size_t row) {
    return fmt::format("dailyReward{}_c", row);
}

// Parts 0, 1 and 2 are saved and compared as the day, month and year; without a TimeManager each
// part is 0.
int today(dv::engine::World& world, int part) {
    auto* time = world.shared<TimeManager>("sharedInstance").get();
    return time ? time->getDateSeperately(part) : 0;
}

std::string currentLanguage(dv::engine::World& world) {
    return PrefKeys::text(world.prefs(), PrefKeys::Language);
}
}  // namespace

const std::string* DailyRewards::TranslateData::pick(const char* family, const std::string& code) const {
    int i = dv::game::languageIndex(code);
    if (i < 0) return nullptr;
    // The column is the language index, so each row must keep the order in which languageIndex
    // numbers the codes. The returned pointer refers to a member and lasts no longer than this
    // object.
    const std::string* rows[3][7] = {
        {&availableTR, &availableENG, &availableFR, &availableGER, &availableITA, &availableSPA,
         &availablePT},
        {&claimedTR, &claimedENG, &claimedFR, &claimedGER, &claimedITA, &claimedSPA, &claimedPT},
        {&unavailableTR, &unavailableENG, &unavailableFR, &unavailableGER, &unavailableITA, &unavailableSPA,
         &unavailablePT}};
    // Any family name other than "available" and "claimed" selects the unavailable texts.
    int f = std::strcmp(family, "available") == 0 ? 0 : std::strcmp(family, "claimed") == 0 ? 1 : 2;
    return rows[f][i];
}

// --- DailyRewardContainer ---

DailyRewardContainer* DailyRewardContainer::Shared(dv::engine::World& world) {
    return world.shared<DailyRewardContainer>().get();
}

void DailyRewardContainer::onCreate() {
    world().shared<DailyRewardContainer>() = this;
}

void DailyRewardContainer::onStart() {
    GatherRewardUIElements();
}

void DailyRewardContainer::GatherRewardUIElements() {
    // This runs from the onStart of both components, so the lists are emptied first; otherwise the
    // rows would be entered twice.
    rewards.clear();
    uiDailyRewardDateText.clear();
    uiDailyRewardIcons.clear();
    uiDailyRewardAmountText.clear();
    uiDailyRewardCollectButton.clear();
    uiDailyRewardButtonText.clear();
    uiDailyRewardClaimedImage.clear();
    auto* content = contentContainer.get();
    if (!content) return;
    // Gives null for a missing parent as well as a missing child, so that lookups such as the
    // icon's can be chained without a check between them.
    auto child = [](dv::engine::SceneObject* o, std::size_t i) -> dv::engine::SceneObject* {
        return o && i < o->children().size() ? o->children()[i] : nullptr;
    };
    for (std::size_t r = 0; r < static_cast<std::size_t>(kRows) && r < content->children().size(); ++r) {
        auto* row = content->children()[r];
        rewards.emplace_back(row);
        auto* date = child(row, 0);
        auto* icon = child(child(row, 1), 0);
        auto* amount = child(row, 2);
        auto* button = child(row, 3);
        auto* label = child(button, 0);
        auto* mark = child(row, 4);
        // Each list gets an entry for the row even when the widget is missing, so index r means
        // the same row in all of them. UpdateUIElements relies on this: it checks r against
        // rewards alone.
        uiDailyRewardDateText.emplace_back(date ? date->getComponent<dv::engine::Text>() : nullptr);
        uiDailyRewardIcons.emplace_back(icon ? icon->getComponent<dv::engine::Image>() : nullptr);
        uiDailyRewardAmountText.emplace_back(amount ? amount->getComponent<dv::engine::Text>() : nullptr);
        uiDailyRewardCollectButton.emplace_back(button ? button->getComponent<dv::engine::Button>()
                                                       : nullptr);
        uiDailyRewardButtonText.emplace_back(label ? label->getComponent<dv::engine::Text>() : nullptr);
        uiDailyRewardClaimedImage.emplace_back(mark ? mark->getComponent<dv::engine::FadeGroup>() : nullptr);
    }
}

// --- DailyRewardManager ---

void DailyRewardManager::onStart() {
    // Gathered here as well, because the container's own onStart may not have run yet and
    // RenameDates needs the date texts.
    if (auto* c = DailyRewardContainer::Shared(world())) c->GatherRewardUIElements();
    RenameDates();
    LoadDailyRewardList();
    LoadDailyRewardProgress();
    schedule(&DailyRewardManager::UpdateUIElements, kUpdateDelay, "UpdateUIElements");
}

void DailyRewardManager::RenameDates() {
    auto* c = DailyRewardContainer::Shared(world());
    if (!c) return;
    const auto& d = c->dates;
    const std::string* words[] = {&d.dayTR, &d.dayENG, &d.dayFR, &d.dayGER, &d.dayITA, &d.daySPA, &d.dayPT};
    int i = dv::game::languageIndex(currentLanguage(world()));
    // Rows count from 0 and days from 1, so row 0 shows the day word followed by 1. A language
    // code outside the seven blanks the label.
    for (std::size_t r = 0; r < c->uiDailyRewardDateText.size(); ++r)
        if (auto* t = c->uiDailyRewardDateText[r].get())
            t->text = i < 0 ? std::string() : fmt::format("{} {}", *words[i], r + 1);
}

void DailyRewardManager::LoadDailyRewardList() {
    // The claimed flags are changed in this copy, which leaves dailyRewardList as it was set.
    currentDailyRewardList = dailyRewardList;
}

void DailyRewardManager::LoadDailyRewardProgress() {
    auto& prefs = world().prefs();
    for (std::size_t r = 0; r < currentDailyRewardList.size(); ++r)
        currentDailyRewardList[r].dailyRewardClaimed = prefs.getInt(claimedKey(r)) == 1;
    // The index stays 0 until row 0 is collected, so this also runs again at later starts before
    // that. Once it is above 0 the saved date must be kept, since it holds the next row back until
    // the date changes.
    if (prefs.getInt(kIndexKey) == 0) {
        // First use: a last collection long ago, so row 0 is collectable at once.
        prefs.setInt(kIndexKey, 0);
        prefs.setInt(kDayKey, 21);
        prefs.setInt(kMonthKey, 3);
        prefs.setInt(kYearKey, 1996);
    }
}

bool DailyRewardManager::CompareClaimDateWithToday() const {
    // One differing part is enough: the test is for another date, not for a later one.
    auto& prefs = world().prefs();
    return prefs.getInt(kDayKey) != today(world(), 0) || prefs.getInt(kMonthKey) != today(world(), 1) ||
           prefs.getInt(kYearKey) != today(world(), 2);
}

void DailyRewardManager::UpdateUIElements() {
    auto* c = DailyRewardContainer::Shared(world());
    if (!c) return;
    const std::string code = currentLanguage(world());
    const int index = world().prefs().getInt(kIndexKey);
    const bool newDate = CompareClaimDateWithToday();
    std::string buttonText;  // a code outside the seven keeps the previous row's text
    for (std::size_t r = 0; r < currentDailyRewardList.size() && r < c->rewards.size(); ++r) {
        const auto& row = currentDailyRewardList[r];
        if (auto* icon = c->uiDailyRewardIcons[r].get()) icon->sprite = row.rewardIcon;
        if (auto* amount = c->uiDailyRewardAmountText[r].get())
            amount->text = std::to_string(row.rewardAmount);
        const std::string* text =
            row.translateData.pick(row.dailyRewardClaimed ? "claimed" : "unavailable", code);
        if (text) buttonText = *text;
        if (auto* mark = c->uiDailyRewardClaimedImage[r].get())
            mark->fadeTo(row.dailyRewardClaimed ? 1.0f : 0.0f, kMarkFade);
        auto* button = c->uiDailyRewardCollectButton[r].get();
        if (button) button->interactable = false;
        // At most one row matches. Once the last of 28 rows is collected the index is 28, which no
        // row has, so no button opens.
        if (static_cast<int>(r) == index && newDate) {
            if (const auto* available = row.translateData.pick("available", code)) buttonText = *available;
            if (button) button->interactable = true;
        }
        if (auto* label = c->uiDailyRewardButtonText[r].get()) label->text = buttonText;
    }
}

void DailyRewardManager::CollectReward(int rewardNumber) {
    if (rewardNumber < 0 || rewardNumber >= static_cast<int>(currentDailyRewardList.size())) return;
    const auto& row = currentDailyRewardList[static_cast<std::size_t>(rewardNumber)];
    // The callback captures the row number and looks the row up again, as the answer arrives after
    // this call has returned.
    claim_.send(*this, "daily", dv::game::rewardTypeName(static_cast<int>(row.dailyReward)), row.rewardAmount,
                [this, rewardNumber](bool ok) {
                    if (ok)
                        collected(rewardNumber);
                    else
                        OpenInfoWindow(false);
                });
}

// Steps 3 to 8 once the server granted the row.
void DailyRewardManager::collected(int rewardNumber) {
    // The index has to be above 0 before LoadDailyRewardProgress runs below, or that would replace
    // the new claim date with the one from 1996 and a button would open again today.
    world().prefs().setInt(kIndexKey, rewardNumber + 1);
    currentDailyRewardList[static_cast<std::size_t>(rewardNumber)].dailyRewardClaimed = true;
    if (auto* c = DailyRewardContainer::Shared(world()))
        if (static_cast<std::size_t>(rewardNumber) < c->uiDailyRewardCollectButton.size())
            if (auto* b = c->uiDailyRewardCollectButton[static_cast<std::size_t>(rewardNumber)].get())
                b->interactable = false;
    SetLastClaimDate();
    // Must come before the load, which reads the claimed flags back from the preferences and would
    // otherwise clear the one just set. The date is already saved, so the redraw leaves the next
    // row locked.
    RecordDailyRewardProgress();
    LoadDailyRewardProgress();
    UpdateUIElements();
    OpenInfoWindow(true);
}

void DailyRewardManager::SetLastClaimDate() {
    auto& prefs = world().prefs();
    prefs.setInt(kDayKey, today(world(), 0));
    prefs.setInt(kMonthKey, today(world(), 1));
    prefs.setInt(kYearKey, today(world(), 2));
}

void DailyRewardManager::RecordDailyRewardProgress() {
    auto& prefs = world().prefs();
    for (std::size_t r = 0; r < currentDailyRewardList.size(); ++r) {
        if (currentDailyRewardList[r].dailyRewardClaimed) {
            prefs.setInt(claimedKey(r), 1);
        } else if (!lastIndexFound) {
            // The first unclaimed row becomes the index: with rows 0 and 1 claimed, 2 is stored.
            // lastIndexFound then stays set, so later calls save just the marks and keep the index
            // written by collected.
            prefs.setInt(kIndexKey, static_cast<int>(r));
            lastIndexFound = true;
        }
    }
}

void DailyRewardManager::OpenInfoWindow(bool isSuccessful) {
    auto* ui = MainMenuUIContainer::Shared(world());
    if (!ui || !ui->dailyRewardsInfoFade) return;
    dv::game::showRewardNotice(world(), ui->dailyRewardsInfoFade.get(), isSuccessful);
    // Two routines run side by side: one locks the panel on the next frame, the other unlocks it
    // after 1.8 s, so it is out of use while the notice appears.
    startRoutine(DailyRewardsInteractibility(false, 0.0f));
    startRoutine(DailyRewardsInteractibility(true, kPanelBack));
}

dv::engine::Routine DailyRewardManager::DailyRewardsInteractibility(bool state, float delay) {
    if (delay > 0)
        co_await dv::engine::wait(delay);
    else
        co_await dv::engine::nextFrame();
    // Looked up after the wait, because the menu's container may have gone while the routine was
    // suspended.
    auto* ui = MainMenuUIContainer::Shared(world());
    if (auto* panel = ui ? ui->dailyRewardsFade.get() : nullptr) panel->interactable = state;
}
