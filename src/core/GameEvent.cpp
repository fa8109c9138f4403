#include "core/GameEvent.h"

#include <vector>

std::vector<GameEvent::Entry>& GameEvent::Entries() {
    static std::vector<Entry> entries;  // made on first use: the events register during static start-up
    return entries;
}

void GameEvent::Register(Entry entry) { Entries().push_back(std::move(entry)); }

void GameEvent::ClearDelegates() {
    for (const Entry& entry : Entries()) entry.clear();
}

size_t GameEvent::ListenerCount() {
    size_t n = 0;
    for (const Entry& entry : Entries()) n += entry.count();
    return n;
}
