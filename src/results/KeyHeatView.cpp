/*
 * Shows the heat map as an interactive widget. refresh pulls a tally for the chosen span through
 * the loader and sums it per key. redraw then renders the tinted picture with the selected key
 * outlined and updates the info line, and paintEvent places that picture and draws the legend.
 * Changing the span reloads the counts, while changing the measure or the selection only redraws.
 * The constructor loads nothing, so the picture is empty until refresh or another redraw runs.
 */
#include "results/KeyHeatView.h"

#include "core/AppError.h"
#include "core/MessageBox.h"
#include "core/ui/Artwork.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace quenor {

namespace {

const QRect KeyboardPlace{20, 88, 448, 152};
const QRect LegendBar{20, 256, 300, 14};

// Buttons take no focus so the arrow keys keep reaching the view. syncButtons re-sets every
// checked state after a click, so clicking the chosen button does not uncheck it.
QPushButton* choiceButton(const QString& text, const QRect& place, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setCheckable(true);
    b->setGeometry(place);
    b->setFont(japaneseFont(14, true));
    b->setFocusPolicy(Qt::NoFocus);  // the arrow keys stay with the keyboard
    b->setStyleSheet(paletteStyle(
        QStringLiteral("QPushButton { color: {Ink}; background: {Paper}; border: 2px solid {Ink}; border-radius: 8px; }"
                       "QPushButton:checked { color: white; background: {Pond}; }")));
    return b;
}

QLabel* caption(const QString& text, const QRect& place, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setFont(japaneseFont(14, true));
    l->setStyleSheet(inkTextStyle());
    return l;
}

}  // namespace

QRect KeyHeatView::keyboardPlace() {
    return KeyboardPlace;
}

KeyHeatView::KeyHeatView(const QImage& keyboard, Loader load, QWidget* parent)
    : QWidget(parent), table_(mzKeyTableSet()), keyboard_(keyboard), load_(std::move(load)) {
    // Strong focus lets the view receive arrow keys, and mouse tracking delivers move events
    // without a pressed button, which the hover needs.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    caption(QStringLiteral("色の意味"), QRect(20, 10, 80, 30), this);
    measureButtons_[0] = choiceButton(QStringLiteral("ミス率"), QRect(104, 10, 110, 30), this);
    measureButtons_[1] = choiceButton(QStringLiteral("平均間隔"), QRect(222, 10, 110, 30), this);
    connect(measureButtons_[0], &QPushButton::clicked, this, [this] { setMeasure(HeatMeasure::MissRate); });
    connect(measureButtons_[1], &QPushButton::clicked, this, [this] { setMeasure(HeatMeasure::MeanInterval); });
    caption(QStringLiteral("範囲"), QRect(20, 48, 80, 30), this);
    const char* spans[] = {"最近10回", "最近50回", "全部"};
    for (int i = 0; i < 3; ++i) {
        spanButtons_[size_t(i)] = choiceButton(QString::fromUtf8(spans[i]), QRect(104 + i * 118, 48, 110, 30), this);
        connect(spanButtons_[size_t(i)], &QPushButton::clicked, this, [this, i] { setSpan(i); });
    }
    info_ = new QLabel(this);
    info_->setGeometry(20, 306, 449, 64);
    info_->setWordWrap(true);
    info_->setFont(japaneseFont(15, true));
    info_->setStyleSheet(inkTextStyle());
    syncButtons();
}

bool KeyHeatView::refresh() {
    try {
        // kHeatSpans turns the span index into 10, 50 or 0 runs, where 0 means all.
        counts_ = heatKeyCounts(load_(kHeatSpans[size_t(span_)]));
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbGetKeyData"), e.description()));
        // On a load failure the earlier counts and picture stay as they were.
        return false;
    }
    redraw();
    return true;
}

void KeyHeatView::setMeasure(HeatMeasure measure) {
    measure_ = measure;
    syncButtons();
    redraw();
}

// Out of range changes nothing. Otherwise the span and its button change even when the reload then
// fails.
bool KeyHeatView::setSpan(int index) {
    if (index < 0 || index >= int(kHeatSpans.size())) return false;
    span_ = index;
    syncButtons();
    return refresh();
}

void KeyHeatView::selectKey(int key) {
    // The selection is therefore always -1 or a heat key.
    if (!isHeatKey(key)) return;
    selected_ = key;
    redraw();
}

QString KeyHeatView::infoText() const {
    const int key = shownKey();
    if (!isHeatKey(key)) return QStringLiteral("キーにマウスを置くか、矢印キーで選ぶと数字が出ます。");
    return heatKeyText(key, counts_[size_t(key)]);
}

void KeyHeatView::syncButtons() {
    measureButtons_[0]->setChecked(measure_ == HeatMeasure::MissRate);
    measureButtons_[1]->setChecked(measure_ == HeatMeasure::MeanInterval);
    for (int i = 0; i < 3; ++i) spanButtons_[size_t(i)]->setChecked(i == span_);
}

void KeyHeatView::redraw() {
    picture_ = heatMapPicture(keyboard_, table_, counts_, measure_, selected_);
    info_->setText(infoText());
    update();
}

int KeyHeatView::keyAt(const QPoint& pos) const {
    // Mouse positions are in view coordinates and key rectangles in picture coordinates, so the
    // picture's offset is subtracted first; outside every key gives -1.
    const QPoint inPicture = pos - KeyboardPlace.topLeft();
    for (int key = KeyTable::kSpaceBar; key <= KeyTable::kBackslashKey; ++key)
        if (table_.keys[size_t(key)].rect.contains(inPicture)) return key;
    return -1;
}

void KeyHeatView::keyPressEvent(QKeyEvent* e) {
    ArrowDirection direction;
    switch (e->key()) {
        case Qt::Key_Left:
            direction = ArrowDirection::Left;
            break;
        case Qt::Key_Right:
            direction = ArrowDirection::Right;
            break;
        case Qt::Key_Up:
            direction = ArrowDirection::Up;
            break;
        case Qt::Key_Down:
            direction = ArrowDirection::Down;
            break;
        default:
            QWidget::keyPressEvent(e);  // Esc and the rest go on to the screen
            return;
    }
    // Clearing the hover makes the info line show the newly selected key even while the mouse
    // rests on another key.
    hovered_ = -1;
    // The first arrow starts on the home key F.
    selectKey(isHeatKey(selected_) ? heatNeighbour(table_, selected_, direction) : heatKeyOf(u'f'));
}

void KeyHeatView::mouseMoveEvent(QMouseEvent* e) {
    // Hovering changes only the info line; the picture and its outline follow the selection alone.
    const int key = keyAt(e->position().toPoint());
    if (key != hovered_) {
        hovered_ = key;
        info_->setText(infoText());
    }
}

void KeyHeatView::mousePressEvent(QMouseEvent* e) {
    // Clicking gives the view focus so the arrows work next, and a click outside every key keeps
    // the selection.
    setFocus();
    const int key = keyAt(e->position().toPoint());
    if (key >= 0) selectKey(key);
}

void KeyHeatView::leaveEvent(QEvent*) {
    hovered_ = -1;
    info_->setText(infoText());
}

void KeyHeatView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette::Paper);
    p.drawImage(KeyboardPlace.topLeft(), picture_);

    // The legend: the tint scale with its labels, and what a plain key means.
    QLinearGradient gradient(LegendBar.topLeft(), LegendBar.topRight());
    // Eleven stops sampled from heatTint, including 0.5 where its two halves meet, so the bar
    // matches the key tints.
    for (int i = 0; i <= 10; ++i) gradient.setColorAt(i / 10.0, heatTint(i / 10.0));
    p.setPen(QPen(palette::Ink, 1));
    p.setBrush(gradient);
    p.drawRoundedRect(QRectF(LegendBar), 4, 4);
    // Same scale and counts as the picture, so the labels match the tints.
    const QStringList labels = heatLegendLabels(measure_, heatScale(measure_, counts_));
    p.setFont(japaneseFont(12, true));
    const int y = LegendBar.bottom() + 4;
    // Labels sit left, centred and right in 100-pixel boxes under the bar; value() yields an empty
    // string for a missing entry.
    p.drawText(QRect(LegendBar.left(), y, 100, 18), Qt::AlignLeft | Qt::AlignTop, labels.value(0));
    p.drawText(QRect(LegendBar.center().x() - 50, y, 100, 18), Qt::AlignHCenter | Qt::AlignTop, labels.value(1));
    p.drawText(QRect(LegendBar.right() - 100, y, 100, 18), Qt::AlignRight | Qt::AlignTop, labels.value(2));
    p.setBrush(Qt::NoBrush);
    p.drawText(QRect(LegendBar.right() + 12, LegendBar.top() - 4, 150, 40),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               measure_ == HeatMeasure::MissRate ? QStringLiteral("赤いほどミスが多い\n色なし：まだ打っていない")
                                                 : QStringLiteral("赤いほど時間がかかる\n色なし：まだ打っていない"));
}

}  // namespace quenor
