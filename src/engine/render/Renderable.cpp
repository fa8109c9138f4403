#include "engine/render/Renderable.h"

#include <algorithm>

#include "engine/render/SortingLayers.h"

namespace engine {
namespace {
std::vector<Renderable*>& List() {
    static std::vector<Renderable*> list;
    return list;
}
uint64_t nextSequence = 1;
}  // namespace

void Renderable::SetSortingLayer(const char* name) { sortingLayer = SortingLayers::Id(name); }

void Renderable::OnEnable() {
    if (sequence_ == 0) sequence_ = nextSequence++;
    List().push_back(this);
}

void Renderable::OnDisable() { std::erase(List(), this); }

const std::vector<Renderable*>& Renderable::Enabled() { return List(); }

}  // namespace engine
