#pragma once
// The battle screen's interface, built in code for GameScene::Build: the level label and progress
// strip, the gold counter, the navigation buttons with their notice dots (top band), and the buy
// buttons, Battle button, offers and chest (bottom band), with every part handed to the screen's
// fields. The board sits between the two bands: the camera is sized (EditorCameraSize) and placed
// (CenterBoard) so that the board's frame fits there on any screen shape, and the canvas scales its
// 540 x 960 reference to fit inside the screen, so every button stays on screen and unstretched.
// While a banner shows at the bottom of the screen (VideoAds::BannerHeight) the bottom band and the
// board stand above it, so the banner covers no button.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

class GameScene;

class BattleScreenUi {
public:
    // Plates under a buy button's price: gold, or the video colours of a free unit.
    static constexpr const char* kGoldPlate = "art/ui/hud/price_gold.svg";
    static constexpr const char* kVideoPlate = "art/ui/hud/price_video.svg";
    // Canvas units the bands keep clear of the board.
    static constexpr float kTopBand = 150, kBottomBand = 232;
    // The board's frame in world units, as the map pictures draw it, and the width of those pictures.
    static constexpr float kBoardTop = 4.5f, kBoardBottom = -6.5f, kBoardHalfWidth = 4.05f;
    static constexpr float kMapWidth = 15.f;

    static void Build(GameScene& scene);

    // How far the reference canvas scales on a screen: it fits inside, whichever side is tighter.
    static float CanvasScale(int width, int height);
    // The canvas's width-or-height match for that fit: the tighter side.
    static float CanvasMatch(int width, int height);
    // Canvas units under the bottom band kept for the banner (0 while none shows).
    static float BottomInset();
    // The pressable interface stands above the banner.
    static void LeaveBannerRoom(engine::RectTransform& buttons);
    // Half the view height that fits the board's frame between the bands and across the screen.
    static float EditorCameraSize(int width, int height);
    // Moves the camera so that the board sits midway between the bands at its current size.
    static void CenterBoard(engine::Camera& camera);
    // Gives `to` the anchors, pivot and position of `from`.
    static void CopyPlacement(const engine::RectTransform& from, engine::RectTransform& to);
    // A short bounce that draws the eye to a changed value.
    static void Pop(engine::GameObject& object);
};
