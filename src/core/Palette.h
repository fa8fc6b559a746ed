#pragma once

// The game's colours by name, one list for the screens and for the picture
// generator, so that a painted face and a generated picture always agree.

#include <QColor>
#include <QString>

namespace quenor::palette {

// The pond and the sky.
inline const QColor Sky{0x7E, 0xC8, 0xF0};
inline const QColor SkyPale{0xE8, 0xF6, 0xFF};
inline const QColor Water{0x9F, 0xD8, 0xF5};
inline const QColor Pond{0x5D, 0xBB, 0x63};
inline const QColor PondDark{0x3E, 0x8E, 0x47};
inline const QColor PondPale{0xD8, 0xF0, 0xC8};
// Warm accents; red is also the keyboard focus.
inline const QColor Orange{0xFF, 0x9F, 0x1C};
inline const QColor Yellow{0xFF, 0xD8, 0x4A};
inline const QColor Red{0xE6, 0x39, 0x46};
// Outlines and text, panels, the dark panel of the typed text.
inline const QColor Ink{0x22, 0x31, 0x3F};
inline const QColor Paper{0xFF, 0xFD, 0xF6};
inline const QColor TextPanel{0x1D, 0x2B, 0x3A};
inline const QColor White{0xFF, 0xFF, 0xFF};
inline const QColor GreyBlue{0x6C, 0x84, 0x9C};
// Soft shadows two pixels below panels and faces.
inline const QColor Shadow{0, 0, 0, 48};
inline const QColor PanelShadow{0, 0, 0, 40};

// Button faces, one hue per role: go, back/end, options, sending, and the
// choices beside the genres (the lesson genre, weak-key practice, the
// up-down arrows).
inline const QColor ButtonGo{0x3F, 0xA8, 0x4C};
inline const QColor ButtonBack = GreyBlue;
inline const QColor ButtonOption{0xF0, 0x8A, 0x10};
inline const QColor ButtonSend{0xE0, 0x4A, 0x3A};
inline const QColor ButtonChoice = Sky.darker(120);

// Controls drawn by the widget style: frames, disabled text, list selection,
// the link of the ranking site and a plain note beside it.
inline const QColor Frame{0x9A, 0xA5, 0xB1};
inline const QColor DisabledFill{0xEE, 0xF1, 0xF4};
inline const QColor Selection{0x2E, 0x6D, 0xB4};
inline const QColor Link{0x1A, 0x4F, 0xD6};
inline const QColor Note{0x5A, 0x64, 0x70};

// Rules under values, the graph's axes, the printed sheet's grey text,
// the highlight of the current Japanese word.
inline const QColor Rule{0xC0, 0xC0, 0xC0};
inline const QColor Axes{0xD8, 0xD8, 0xD8};
inline const QColor SheetGrey{0x80, 0x80, 0x80};
inline const QColor WordMark{0xFF, 0xE8, 0xC8};
// The palest tint of the key heat map (orange and red are the others).
inline const QColor HeatPale{0xFF, 0xF3, 0xB0};
// The keyboard's place when its picture is missing.
inline const QColor KeyboardBlank{0x9A, 0xAE, 0xC2};

// "#rrggbb" for style sheets.
inline QString css(const QColor& c) {
    return c.name();
}

}  // namespace quenor::palette
