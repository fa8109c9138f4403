#pragma once
// A skin: the set of attachments a slot can show, looked up by the slot and the attachment's name
// (the key the export writes under the slot). A Skeleton asks its current skin first and the
// skeleton's "default" skin second, so a skin only needs to hold what it changes.
#include <string>
#include <vector>

namespace engine {

class Skin {
public:
    // Find's answers besides an index into SkeletonData::Attachments().
    static constexpr int kMissing = -2;  // not in this skin
    static constexpr int kHidden = -1;   // in this skin, but of a kind the game does not draw

    explicit Skin(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    int Find(int slot, int attachmentName) const;
    size_t Size() const { return entries.size(); }

    // Building: add everything, then Finish once before the first Find.
    void Add(int slot, int attachmentName, int attachment);
    void Finish();

private:
    struct Entry {
        int slot, name, attachment;
    };
    std::string name;
    std::vector<Entry> entries;  // sorted by (slot, name) after Finish
};

}  // namespace engine
