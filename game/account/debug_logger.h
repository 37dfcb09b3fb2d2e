#pragma once
// DebugLogger: copies every log line of its world that is not a warning onto one text element,
// with nothing between the lines.
#include "engine/component.h"
#include "engine/ref.h"
#include "game/account/log_copy.h"

namespace dv::engine {
class Text;
}

class DebugLogger : public dv::engine::Component {
  public:
    dv::engine::Ref<dv::engine::Text> debug;

    void onCreate() override;
    void onFrame() override { copy_.deliverQueued(); }
    void onDestroy() override { copy_.stop(); }

  private:
    void append(const dv::log::Line& line);
    dv::game::LogCopy copy_;
};
