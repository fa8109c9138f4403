#include "engine/render/DirtyTiles.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace engine {

DirtyTiles::DirtyTiles(int width, int height)
    : width_(width),
      height_(height),
      columns_((width + kTile - 1) / kTile),
      rows_((height + kTile - 1) / kTile),
      marks_(static_cast<size_t>(columns_) * rows_, 0) {}

void DirtyTiles::Mark(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty)
        std::fill_n(marks_.begin() + ty * columns_ + x0 / kTile, (x1 - 1) / kTile - x0 / kTile + 1, 1);
}

void DirtyTiles::MarkAll() { std::fill(marks_.begin(), marks_.end(), 1); }

void DirtyTiles::Clear() { std::fill(marks_.begin(), marks_.end(), 0); }

void DirtyTiles::Restore(const uint32_t* kept, uint32_t* frame) {
    for (int ty = 0; ty < rows_; ++ty) {
        const uint8_t* marks = marks_.data() + ty * columns_;
        const int y0 = ty * kTile, y1 = std::min(height_, y0 + kTile);
        // Neighbouring marked tiles of a row of tiles are put back together, one copy a pixel row.
        for (int tx = 0; tx < columns_;) {
            if (!marks[tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < columns_ && marks[end]) ++end;
            const int x0 = tx * kTile, x1 = std::min(width_, end * kTile);
            for (int y = y0; y < y1; ++y) {
                const size_t at = static_cast<size_t>(y) * width_ + x0;
                std::memcpy(frame + at, kept + at, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
            }
            tx = end;
        }
    }
    Clear();
}

int DirtyTiles::Count() const { return std::accumulate(marks_.begin(), marks_.end(), 0); }

}  // namespace engine
