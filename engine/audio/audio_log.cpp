/*
 * Numbers each play and drops the oldest beyond kCapacity, so since() can return fewer plays than
 * were recorded after the given number.
 */
#include "engine/audio/audio_log.h"

namespace dv::engine {

std::uint64_t AudioLog::record(SoundPlay play) {
    play.seq = nextSeq_++;
    recent_.push_back(std::move(play));
    if (recent_.size() > kCapacity) recent_.pop_front();
    // Read back from the stored entry because play has been moved from.
    return recent_.back().seq;
}

std::vector<SoundPlay> AudioLog::since(std::uint64_t seq) const {
    std::vector<SoundPlay> out;
    for (const auto& p : recent_)
        if (p.seq > seq) out.push_back(p);
    return out;
}

int AudioLog::count(std::string_view clip) const {
    int n = 0;
    for (const auto& p : recent_)
        if (p.clip == clip) ++n;
    return n;
}

}  // namespace dv::engine
