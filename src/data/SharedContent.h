#pragma once
// A configuration registry loaded from its shipped file on first use and kept for the life of the
// process. A file that cannot be read must not take the game down: the registry is then left
// empty (every lookup answers nothing), the error is logged once and kept for the start-up and
// content checks to report.
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

template <class Registry>
struct SharedContent {
    Registry registry;
    std::string error;

    static const SharedContent& Get() {
        static const SharedContent shared = [] {
            SharedContent loaded;
            try {
                loaded.registry = Registry::Load();
            } catch (const engine::AssetError& e) {
                loaded.error = e.what();
                engine::Log::Error(loaded.error);
            }
            return loaded;
        }();
        return shared;
    }
};
