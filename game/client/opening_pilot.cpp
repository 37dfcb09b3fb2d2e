/*
 * Walks a new player through the nickname panel as a state machine that advances at most one step
 * per call. Each call reads the login manager's panel, texts and busy flag, then sends taps and
 * keys through the pilot input helpers and records which reaction to wait for. The suggested name
 * is tried first; a refusal leads to a loop of typing, confirming and checking generated names.
 * The panel losing its interactable flag after a confirmation counts as acceptance, and a later
 * failed change leads back to confirming. The generated names depend on nothing but seed and
 * attempt, so a run can be repeated.
 */
#include "game/client/opening_pilot.h"

#include <memory>

#include "engine/ui/fade_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/utf8.h"
#include "engine/world.h"
#include "game/account/login_manager.h"
#include "game/account/nickname_filter.h"
#include "game/client/autopilot.h"
#include "game/client/pilot_input.h"
#include "game/scenes/scenes.h"

namespace dv::game {

namespace {
// The splitmix64 step: an odd increment, then shifts and multiplications that spread each input
// bit over the whole word. Neighbouring seeds or attempts therefore give unrelated names. Overflow
// is intended and well defined, as the type is unsigned.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Words here and in kSecond have 5 or 6 letters, so with two digits a name has 12 to 14
// characters. Keep new words within the length the header promises.
constexpr const char* kFirst[] = {"Swift",  "Brave",  "Lucky",  "Sunny",  "Clever", "Rapid",
                                  "Mighty", "Silver", "Golden", "Nimble", "Quiet",  "Bright"};
constexpr const char* kSecond[] = {"Falcon", "Comet", "Otter", "Panda", "Rocket", "Tiger",
                                   "Breeze", "Arrow", "Pixel", "Maple", "Harbor", "Meteor"};

bool shown(const engine::Ref<engine::SceneObject>& o) {
    return o && o->activeSelf();
}

struct OpeningPilot {
    enum class Step { WaitPanel, CheckSuggested, TypeOwn, ConfirmOwn, CheckOwn, Changing, Done };
    std::uint64_t seed;
    Step step = Step::WaitPanel;
    // Carries on across refusals and is not reset, so the pilot moves forward through the seed's
    // sequence of names.
    int attempt = 0;
    int retries = 0;
    int settle = 0;  // frames to let our last input reach the game
    std::string nickname;
    bool errorLogged = false;

    void logLine(engine::World& w, const std::string& text) { w.log().info("autopilot", "{}", text); }

    void operator()(engine::World& w) {
        // A value of 2 skips the next two calls entirely, so the step after an input does not
        // judge the state from before it.
        if (settle > 0) {
            --settle;
            return;
        }
        auto* login = w.findComponent<LoginManager>();
        if (!login) return;
        if (shown(login->errorPopupObject) && !errorLogged) {
            errorLogged = true;
            logLine(w, "the connection error notice is shown");
        }
        auto* panel = login->usernameFader.get();
        auto* field = login->usernameInputField.get();
        auto* confirm = w.find("UsernameConfirmButton");
        if (!panel || !field || !confirm) return;
        // Both flags are needed: input waits until the panel is open and also accepts interaction.
        bool panelReady = panel->isOpen() && panel->interactable;
        if (step == Step::Changing) return changing(w, *login, panelReady);
        // This comes before the busy test below, because acceptance must be noticed even while the
        // manager is still working on the name.
        if ((step == Step::CheckSuggested || step == Step::CheckOwn) && !panel->interactable) {
            // The panel closed: the name passed every check and its change is on its way.
            if (step == Step::CheckSuggested) nickname = field->text();
            logLine(w, "nickname " + nickname + " accepted");
            step = Step::Changing;
            return;
        }
        // The refusal texts are read and new input is sent only once the manager is idle.
        if (login->nicknameBusy()) return;

        switch (step) {
            case Step::WaitPanel:
                // Something may still cover the button although the panel is ready, and a tap
                // would then be lost while the step moved on.
                if (!panelReady || !pilot::reachable(w, *confirm)) return;
                logLine(w, "nickname panel open; confirming the suggested name " + field->text());
                pilot::tap(w, *confirm);
                step = Step::CheckSuggested;
                settle = 2;
                return;
            case Step::CheckSuggested:
                if (shown(login->usernameTakenText))
                    logLine(w, "the suggested name is refused as taken");
                else if (shown(login->usernameErrorText))
                    logLine(w, "the suggested name is not allowed");
                else
                    return;
                // The typing waits for a later call, where panelReady is tested again.
                step = Step::TypeOwn;
                return;
            case Step::TypeOwn:
                if (!panelReady) return;
                nickname = nextNickname(w);
                logLine(w, "typing the nickname " + nickname);
                pilot::tap(w, field->gameObject());
                // The length is read once, before the first key, and counts characters rather than
                // bytes. A field holding "Maple" gets five Backspaces, and an empty one gets none.
                for (size_t i = engine::utf8Length(field->text()); i > 0; --i)
                    pilot::pressKey(w, engine::Key::Backspace);
                pilot::typeText(w, nickname);
                pilot::pressKey(w, engine::Key::Enter);
                step = Step::ConfirmOwn;
                settle = 2;
                return;
            case Step::ConfirmOwn:
                // Also reached from changing(), where the field normally still holds the accepted
                // name. If it does not, the name is typed again first.
                if (field->text() != nickname) {
                    step = Step::TypeOwn;  // the typing did not land; type again
                    return;
                }
                logLine(w, "confirming " + nickname);
                pilot::tap(w, *confirm);
                step = Step::CheckOwn;
                settle = 2;
                return;
            case Step::CheckOwn:
                if (shown(login->usernameTakenText) || shown(login->usernameErrorText)) {
                    logLine(w, std::string("the nickname is ") +
                                   (shown(login->usernameTakenText) ? "taken" : "not allowed"));
                    // Without this step nextNickname() would return the refused name again, since
                    // the same seed and attempt always give the same text.
                    ++attempt;
                    step = Step::TypeOwn;
                }
                return;
            case Step::Changing:
            case Step::Done:
                return;
        }
    }

    // The nickname passed; if its change fails the panel opens again and the pilot confirms again.
    void changing(engine::World& w, LoginManager& login, bool panelReady) {
        // On success this condition is not met and the pilot just idles here. All three signs
        // together mean that the failure is on show and the panel can be used again.
        if (login.nicknameBusy() || !panelReady || !shown(login.usernameChangeFailedText)) return;
        // Five failures are answered with another confirmation; the sixth ends the pilot. The
        // count covers the whole run, not one name.
        if (++retries > 5) return finish(w, "giving up on the nickname");
        logLine(w, "the nickname change failed; confirming again");
        step = Step::ConfirmOwn;
    }

    // Skips names the filter refuses and leaves attempt at the one returned. From attempt 51 on
    // the name is returned unfiltered, which guarantees that the loop ends.
    std::string nextNickname(engine::World& w) {
        auto& filter = w.system<NicknameFilter>();
        for (;; ++attempt) {
            std::string name = pilotNickname(seed, attempt);
            if (filter.isClean(name) || attempt > 50) return name;
        }
    }

    void finish(engine::World& w, const std::string& why) {
        step = Step::Done;
        logLine(w, why);
    }
};
}  // namespace

// The factor keeps the inputs of different seeds apart as long as attempt stays below 1000003.
// Separate bit ranges of the hash pick the two words and the number. The number is 10 plus a
// remainder of 0 to 89, so it runs from 10 to 99 and always has two digits.
std::string pilotNickname(std::uint64_t seed, int attempt) {
    std::uint64_t h = mix(seed * 1000003ull + static_cast<std::uint64_t>(attempt));
    std::string name = kFirst[h % std::size(kFirst)];
    name += kSecond[(h >> 16) % std::size(kSecond)];
    name += std::to_string(10 + (h >> 32) % 90);
    return name;
}

// The state lives behind a shared pointer, so copies of the callback all advance the same pilot.
void addOpeningScenePilot(Autopilot& autopilot, std::uint64_t seed) {
    auto pilot = std::make_shared<OpeningPilot>();
    pilot->seed = seed;
    autopilot.addDriver(kOpeningScene, [pilot](engine::World& w) { (*pilot)(w); });
}

}  // namespace dv::game
