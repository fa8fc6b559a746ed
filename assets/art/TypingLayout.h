#pragma once

#include <QRect>

// Where the typing screen puts its pictures on the 800 × 600 background.
// The background FSTD leaves a frame round each of these places; the same
// table is in README.md for the screen.
namespace quenor::art::layout {

inline constexpr QRect kFuseRow{80, 8, 640, 48};          // imgBom(0..9): 80 + 8 × 60 + 80
inline constexpr QRect kLevelBadge{22, 72, 96, 48};       // imgLevel
inline constexpr QRect kLevelCharacter{22, 132, 96, 96};  // picLvC
inline constexpr QRect kTextWindow{150, 72, 613, 163};    // picRtc(1)
inline constexpr QRect kKeyboard{176, 424, 448, 152};     // picKeyBoad(0)
inline constexpr QRect kFrog{636, 420, 160, 160};         // picKael
inline constexpr QRect kStartButton{22, 424, 140, 44};    // cmdGo
inline constexpr QRect kEndButton{22, 478, 140, 44};      // cmdEnd
inline constexpr QRect kHelpButton{22, 532, 140, 44};     // cmdHelp
inline constexpr QRect kExplosion{200, 120, 400, 300};    // picBomb

inline constexpr int kFuseHeight = 48;
inline constexpr int kFuseEndWidth = 80;
inline constexpr int kFuseMiddleWidth = 60;

}  // namespace quenor::art::layout
