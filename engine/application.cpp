/*
 * Fills the table of quality levels, starting at index 3 (High), and clamps each requested level
 * into that table so currentQuality() can index it without a check.
 */
#include "engine/application.h"

#include "dv/version.h"

namespace dv::engine {

Application::Application()
    : version(dv::kVersion),
      qualityLevels_{{"Very Low", false, 0}, {"Low", false, 0}, {"Medium", true, 20},
                     {"High", true, 40},     {"Very High", true, 70}, {"Ultra", true, 150}},
      quality_(3) {}

void Application::setQualityLevel(int level) {
    if (level < 0) level = 0;
    if (level >= static_cast<int>(qualityLevels_.size())) level = static_cast<int>(qualityLevels_.size()) - 1;
    quality_ = level;
}

}  // namespace dv::engine
