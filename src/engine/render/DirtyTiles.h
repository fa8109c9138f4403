#pragma once
// Which 32 x 32 tiles of a frame have changed since it last matched a kept copy of it, and putting
// those tiles back from the copy. The software renderer keeps the frame as it stands after the
// calls every battle frame begins with; a frame that begins the same way restores only the tiles
// the last frame drew on after them.
#include <cstdint>
#include <vector>

namespace engine {

class DirtyTiles {
public:
    DirtyTiles(int width, int height);

    // Pixels [x0, x1) x [y0, y1), clamped to the frame.
    void Mark(int x0, int y0, int x1, int y1);
    void MarkAll();
    void Clear();
    // Copies the marked tiles of `kept` into `frame` (both the frame's size, row after row) and
    // clears the marks.
    void Restore(const uint32_t* kept, uint32_t* frame);
    // Tiles marked now (tests and measurements).
    int Count() const;

private:
    static constexpr int kTile = 32;
    int width_, height_, columns_, rows_;
    std::vector<uint8_t> marks_;
};

}  // namespace engine
