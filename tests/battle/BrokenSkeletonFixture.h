#pragma once
// A battle scene on the shipped content but for the skeleton files of the units a test breaks
// (BreakSkeleton, before the scene is loaded): those units get no template.
#include <memory>

#include "DragFixture.h"
#include "support/BrokenSkeletons.h"

struct BrokenSkeletonFixture : DragFixture {
    std::unique_ptr<BrokenSkeletons> content;

    void SetUp() override {
        DragFixture::SetUp();
        content = std::make_unique<BrokenSkeletons>();
    }
    void TearDown() override {
        DragFixture::TearDown();
        content.reset();
    }
    void BreakSkeleton(ItemID unit) { content->Break(unit); }
    void UseShippedContent() { BrokenSkeletons::UseContent(content->Shipped()); }
};
