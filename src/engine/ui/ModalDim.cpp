#include "engine/ui/ModalDim.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace engine {

GameObject& ModalDim::Create(GameObject& parent, Color color) {
    GameObject& dim = UiFactory::CreateStretched("Dim", parent);
    dim.AddComponent<Image>("", color);  // a raycast target over the whole screen
    dim.AddComponent<CanvasGroup>();
    return dim;
}

}  // namespace engine
