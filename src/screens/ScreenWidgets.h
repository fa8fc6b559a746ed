#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

namespace quenor {

// A sentence made of three labels side by side, the middle one bold
// ("名前を選択して「 ", "SELECT", "」を押してください。").
QWidget* makeThreePartLabel(const QString& left, const QString& bold, const QString& right, QWidget* parent);

// Where a main screen keeps its controls, and the size of a button face.
inline const QRect PaperPanel(40, 88, 720, 420);
inline const QSize ButtonSize(140, 44);

// The screen background: pic/ui/<name>.png when there, otherwise the common
// sky and title band with the paper panel.
void paintScreenArtwork(QPainter& p, const QRect& area, const QString& name, const QString& caption);

}  // namespace quenor
