#pragma once

#include "platform/engine/Math.h"

// The interface's one look: every screen builder takes its colours, type sizes and corner radii from
// here, so the menus, the shops, the lobby and the HUD read as the same game.
namespace gx::content::theme {

// Surfaces: night blue, darkest at the edges of the screen.
inline constexpr Color kBar{0.02f, 0.04f, 0.1f, 0.9f};       // top bars
inline constexpr Color kPanel{0.04f, 0.07f, 0.16f, 0.93f};   // panels beside the showroom
inline constexpr Color kWindow{0.04f, 0.07f, 0.16f, 0.98f};  // windows over the middle of the screen
inline constexpr Color kShade{0, 0, 0, 0.45f};               // dims the screen behind a window
inline constexpr Color kInset{0, 0, 0, 0.35f};               // lists and wells inside a panel
inline constexpr Color kLine{0.12f, 0.17f, 0.3f, 1};         // list lines and rows
inline constexpr Color kLineDone{0.12f, 0.3f, 0.18f, 1};     // a finished row
inline constexpr Color kLocked{0.25f, 0.27f, 0.32f, 1};      // what cannot be had yet
inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kBackdrop{0.03f, 0.05f, 0.12f, 1};  // the loading screen, hiding the scene
inline constexpr Color kTag{0, 0, 0, 0.7f};                // price tags and hints over a picture
inline constexpr Color kTrack{
    0.18f, 0.2f, 0.27f, 1};  // the empty part of a bar                   // holds a layout, draws nothing

// Buttons, by what they do.
inline constexpr Color kPrimary{0.12f, 0.3f, 0.7f, 1};   // open, choose
inline constexpr Color kConfirm{0.1f, 0.52f, 0.24f, 1};  // go, confirm, buy
inline constexpr Color kDanger{0.64f, 0.13f, 0.11f, 1};  // back, leave, kick
inline constexpr Color kSpecial{0.78f, 0.5f, 0.06f, 1};  // the one big step (start the match)
inline constexpr Color kCycle{0.36f, 0.22f, 0.58f, 1};   // a button that cycles its choices
inline constexpr Color kCard{0.98f, 0.76f, 0.2f, 1};     // the mode cards, light for dark captions

// Text and accents.
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kTextDim{0.72f, 0.78f, 0.9f, 1};   // captions and hints
inline constexpr Color kTextDark{0.05f, 0.05f, 0.1f, 1};  // on fields and cards
inline constexpr Color kGold{1, 0.8f, 0.25f, 1};          // coins, prizes, keys
inline constexpr Color kDiamond{0.35f, 0.8f, 1, 1};       // diamonds
inline constexpr Color kField{0.9f, 0.92f, 0.96f, 1};     // text fields and dropdowns
inline constexpr Color kHighlight{0.2f, 0.62f, 1, 1};

// Warnings: a health bar, a wrong way, a failed mission, a kick.
inline constexpr Color kAlert{0.8f, 0.1f, 0.08f, 0.9f};
inline constexpr Color kAlertText{1, 0.35f, 0.3f, 1};
inline constexpr Color kAlertWindow{0.1f, 0.02f, 0.02f, 0.97f};  // a ticked box, a filled bar

// The type scale (canvas units of the 1920 x 1080 reference).
inline constexpr int kFontTiny = 20;
inline constexpr int kFontSmall = 24;
inline constexpr int kFontCaption = 28;
inline constexpr int kFontBody = 34;
inline constexpr int kFontLead = 40;
inline constexpr int kFontHeading = 44;
inline constexpr int kFontTitle = 56;
inline constexpr int kFontDisplay = 64;
inline constexpr int kFontHero = 80;
inline constexpr int kFontHuge = 96;
inline constexpr int kFontCountdown = 200;  // the count-in over the road
inline constexpr int kFontScale[] = {kFontTiny, kFontSmall,   kFontCaption,  kFontBody,
                                     kFontLead, kFontHeading, kFontTitle,    kFontDisplay,
                                     kFontHero, kFontHuge,    kFontCountdown};

// Corner radii (canvas units).
inline constexpr float kPanelRadius = 26;
inline constexpr float kButtonRadius = 16;
inline constexpr float kLineRadius = 10;

}  // namespace gx::content::theme
