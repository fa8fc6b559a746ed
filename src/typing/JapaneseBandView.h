#pragma once

#include "typing/JapaneseBand.h"

#include <QImage>
#include <QWidget>

class QPainter;

namespace quenor {

// The band between the text window and the keyboard: the Japanese of what is
// being typed on a paper panel. A word shows its written form large with the
// reading small above it; a sentence shows its written form with the word
// being typed marked, and its reading under it marked the same way. Hidden
// when there is nothing to show.
class JapaneseBandView : public QWidget {
    Q_OBJECT
public:
    explicit JapaneseBandView(QWidget* parent = nullptr);
    // True when the band has something new to paint.
    bool setContent(const BandContent& content);
    const BandContent& content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    BandContent content_;
    QImage panel_;  // the paper panel at the band's size
};

// Draws `content` into `area` (also used for pictures in tests).
void paintJapaneseBand(QPainter& p, const QRect& area, const BandContent& content);

// The colour of the word being typed.
QColor bandMarkColour();

}  // namespace quenor
