#pragma once
// What the game asks of the application and device: version text, device language, target
// frame rate, quit, open a web address, screen sleep, quality levels, vibration and the back key.
// Headless, requests are recorded so tests and the front end can read them.
#include <string>
#include <vector>

namespace dv::engine {

struct QualityLevel {
    std::string name;
    bool shadows = true;
    int shadowDistance = 50;
};

class Application {
public:
    Application();

    std::string version;                 // from the CMake project version
    std::string deviceLanguage = "English";  // the device's language by its English name
    int targetFrameRate = -1;
    bool neverSleep = false;
    int antiAliasing = 2;  // samples
    int vSyncCount = 1;    // 0: no vertical sync
    // The shadows in use: cascades and distance (the game may change them by quality level).
    int shadowCascades = 2;
    float shadowDistance = 40;

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void openURL(std::string url) { openedUrls_.push_back(std::move(url)); }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    const std::vector<QualityLevel>& qualityLevels() const { return qualityLevels_; }
    int qualityLevel() const { return quality_; }
    void setQualityLevel(int level);
    const QualityLevel& currentQuality() const { return qualityLevels_[quality_]; }

    // Device vibration: each request is counted (the front end may buzz).
    void vibrate() { ++vibrations_; }
    int vibrations() const { return vibrations_; }

    // The device back key: set by the front end (Escape) for one frame.
    void pressBackKey() { backKeyPending_ = true; }
    bool backKeyDown() const { return backKeyDown_; }
    void beginFrame() {
        backKeyDown_ = backKeyPending_;
        backKeyPending_ = false;
    }

private:
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
    std::vector<QualityLevel> qualityLevels_;
    int quality_;
    int vibrations_ = 0;
    bool backKeyPending_ = false;
    bool backKeyDown_ = false;
};

}  // namespace dv::engine
