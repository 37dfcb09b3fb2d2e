/*
 * Subscribes through LogCopy, so append runs on the main thread and may touch the text element, if
 * set.
 */
#include "game/account/debug_logger.h"

#include "engine/ui/text.h"
#include "engine/world.h"

void DebugLogger::onCreate() {
    copy_.start(world(), [this](const dv::log::Line& line) { append(line); });
}

void DebugLogger::append(const dv::log::Line& line) {
    if (line.level == dv::log::Level::Warning) return;
    if (auto* text = debug.get()) text->text += line.text;
}
