#pragma once
// When a run's --until has come: any of its events ("A,B"), or S game seconds after one
// ("results+3"), counted from the first time that event is announced.
#include <string>
#include <vector>

namespace dv::engine {
class Milestones;
}

namespace dv::game {

class UntilWatch {
  public:
    explicit UntilWatch(const std::string& until);
    bool empty() const { return stops_.empty(); }
    // Whether a stop has come by `gameTime`; called each frame, it notes when each event came.
    bool reached(const engine::Milestones& milestones, double gameTime);

  private:
    struct Stop {
        std::string event;
        double delay = 0;
        double due = -1;  // the game time it comes at, once its event is announced
    };
    std::vector<Stop> stops_;
};

}  // namespace dv::game
