#include "engine/audio/SilentOutput.h"

#include <algorithm>
#include <limits>

namespace engine {

SilentOutput::SilentOutput(std::function<double()> clock) : clock(std::move(clock)) {
    playing.reserve(kVoices);  // a sound started mid-battle allocates nothing
}

void SilentOutput::AddSound(const std::string& name, double seconds, std::vector<int16_t>) {
    lengths[name] = seconds;
}

bool SilentOutput::StartSound(std::string_view name, bool loop) {
    const auto it = lengths.find(std::string(name));
    if (it == lengths.end()) return false;
    DropFinished();
    if (static_cast<int>(playing.size()) >= kVoices) return false;
    const double end = loop ? std::numeric_limits<double>::infinity() : clock() + it->second;
    playing.push_back({it->first, end});
    return true;
}

void SilentOutput::StopSound(std::string_view name) {
    std::erase_if(playing, [&](const Playing& p) { return p.name == name; });
}

int SilentOutput::PlayingCopies(std::string_view name) const {
    const double now = clock();
    return static_cast<int>(std::count_if(playing.begin(), playing.end(),
                                          [&](const Playing& p) { return p.name == name && p.end > now; }));
}

bool SilentOutput::HasMusic(std::string_view name) const {
    return std::find(music.begin(), music.end(), name) != music.end();
}

void SilentOutput::AddMusic(const std::string& name, double, std::vector<int16_t>) {
    if (!HasMusic(name)) music.push_back(name);
}

void SilentOutput::DropFinished() {
    const double now = clock();
    std::erase_if(playing, [&](const Playing& p) { return p.end <= now; });
}

}  // namespace engine
