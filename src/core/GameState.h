#pragma once
// The board controller's state, announced through the hub on every change.
enum class GameState { Prepare = 0, Playing = 1, Win = 2, Lose = 3, Popup = 4 };
