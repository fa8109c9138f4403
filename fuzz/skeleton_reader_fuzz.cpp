// libFuzzer target for the skeleton reader: any bytes either fail as broken content (a JSON parse
// error or an AssetError naming the file) or give a skeleton that every skin can dress, every
// animation can play and pose, and that can be drawn, all without a crash, a hang or undefined
// behaviour under the sanitizers. A reader that let a cycle or a dangling index through would fail
// here when the skeleton is posed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonInstance.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);  // "not supported, ignored" lines would flood the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json root = nlohmann::json::parse(data, data + size, nullptr, false);
    if (root.is_discarded()) return 0;
    engine::SkeletonData skeleton;
    try {
        skeleton = engine::SkeletonJson::Parse(root, "fuzz.json");
    } catch (const engine::AssetError&) {
        return 0;
    }
    engine::SkeletonInstance instance(skeleton);
    for (const engine::Skin& skin : skeleton.Skins()) {
        instance.SetSkin(skin.Name());
        instance.skeleton.SetSlotsToSetupPose();
        instance.skeleton.UpdateWorldTransform();
        (void)instance.skeleton.BuildDrawList();
    }
    for (const engine::Animation& animation : skeleton.Animations()) {
        instance.Play(animation.Name(), true);
        // Steps across the start, a loop and far past the end, as a long frame would.
        for (const float dt : {0.f, 1 / 60.f, 0.25f, 1.f, 1000.f}) {
            instance.Advance(dt);
            (void)instance.skeleton.BuildDrawList();
        }
    }
    return 0;
}
