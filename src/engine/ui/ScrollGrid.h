#pragma once
// A vertically scrolling grid of `count` items shown through a few pooled cells: only the rows in
// view (and one more) have a cell; as the grid scrolls, a cell that leaves the view is moved to
// the row coming in and bound again to its new item, so a list of any length costs the cells one
// screenful needs, and a steady frame binds nothing. The owner gives `makeCell` (builds one cell
// under the grid; called only when the pool must grow) and `bindCell` (fills a cell for an item).
//
// Put it on an element with a RectMask (cells are clipped to it) and a Graphic that catches
// presses (a clear Image), so a press between cells is seen. A press on the grid that moves more
// than `dragThreshold` canvas units becomes a drag: it scrolls, and the button it landed on lets
// go without clicking. A released drag keeps gliding and slows to rest; so does a turn of the
// mouse wheel over the grid (`wheelStep` canvas units a notch). Rows are laid from the top,
// `padding` from the edges; columns are centred. A list short enough for one screenful of cells
// keeps every item on its own cell, so scrolling it binds nothing.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"

namespace engine {

class GameObject;

class ScrollGrid : public Component {
public:
    int columns = 1;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float padding = 0;
    float dragThreshold = 12;
    float deceleration = 6;  // of a glide's speed, per second (exponential)
    float wheelStep = 90;    // canvas units one wheel notch glides
    std::function<GameObject&(GameObject& grid)> makeCell;
    std::function<void(GameObject& cell, int index)> bindCell;

    // New item count (or new items): back to the top, every cell in view bound again.
    void SetCount(int count);
    // The items changed in place: cells in view bound again, the scroll kept (clamped).
    void Rebind();
    int count() const { return count_; }
    float scroll() const { return scroll_; }
    void SetScroll(float offset);
    float maxScroll() const;
    float contentHeight() const;
    // The cell showing item `index`, or none while that item is out of view.
    GameObject* CellFor(int index) const;
    int pooledCells() const { return static_cast<int>(cells_.size()); }
    bool dragging() const { return dragging_; }

    void Update() override;

private:
    struct Cell {
        Ref<GameObject> object;
        int index = -1;
    };
    float ViewHeight() const;
    void Place();
    void Drag();
    void Wheel();
    bool Hit(Vec2 at) const;

    std::vector<Cell> cells_;
    int count_ = 0;
    float scroll_ = 0, velocity_ = 0;
    bool tracking_ = false, dragging_ = false;
    Vec2 pressAt_;
    float pressScroll_ = 0, lastScroll_ = 0;
};

}  // namespace engine
