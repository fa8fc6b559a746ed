/*
 * Shows a message, a link label and an OK button stacked in a vertical layout, in a window sized
 * to its text. formLoad points the link at the ranking site's typing page and passes the
 * configured server name to openOnlyRankingSiteOf. initForm puts the caller's message and link in.
 * Both then refit and recentre the window, and OK unloads the screen.
 */
#include "submission/FrmMsg.h"

#include "core/ui/Artwork.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "submission/BestScore.h"
#include "submission/LinkLabel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quenor {

namespace {
// Adding the layout's two 24-pixel side margins to this width gives the widest window, 608 pixels.
constexpr int kMaxTextWidth = 560;
constexpr int kMaxHeight = 480;
}  // namespace

FrmMsg::FrmMsg()
    : Screen(QStringLiteral("frmMsg"), QStringLiteral("Quenor Typing"), QSize(400, 160),
             Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      lblMsg_(new QLabel(this)),
      lblLink_(new LinkLabel(this)),
      cmdOK_(new PictureButton(QStringLiteral("btn_ok"), QStringLiteral("OK"), ButtonRole::Go, this)) {
    lblMsg_->setObjectName(QStringLiteral("lblMsg"));
    lblMsg_->setFont(japaneseFont(15));
    // Plain text keeps a message that comes from the server from being rendered as markup.
    lblMsg_->setTextFormat(Qt::PlainText);
    // A long message wraps inside a window of bounded size.
    lblMsg_->setWordWrap(true);
    lblMsg_->setMaximumWidth(kMaxTextWidth);
    lblLink_->setMaximumWidth(kMaxTextWidth);
    lblMsg_->setStyleSheet(inkTextStyle());
    lblLink_->setObjectName(QStringLiteral("lblLink"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setFont(japaneseFont(14, true));
    cmdOK_->setDefault(true);
    cmdOK_->setFixedSize(96, 32);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(lblMsg_);
    layout->addWidget(lblLink_);
    layout->addStretch(1);
    layout->addWidget(cmdOK_, 0, Qt::AlignHCenter);

    connect(cmdOK_, &QPushButton::clicked, this, [this] { ScreenRegistry::instance().unload(this); });
    // Enter activates OK whatever modifiers it carries.
    setDefaultButton(cmdOK_, KeyModifiers::Any);
}

bool FrmMsg::formLoad() {
    lblLink_->openOnlyRankingSiteOf(msGetServerName());
    lblLink_->setText(rankingHost(msGetServerName(), miGetPortNo()) + QStringLiteral("/typing/"));
    fitToText();
    gzCenterForm(*this);
    return true;
}

void FrmMsg::initForm(const QString& vsMsg, const QString& vslink) {
    lblMsg_->setText(vsMsg);
    lblLink_->setText(vslink);
    fitToText();
    gzCenterForm(*this);
}

// The message label takes the size of its text; the window grows with it.
void FrmMsg::fitToText() {
    lblMsg_->adjustSize();
    lblLink_->adjustSize();
    const QSize hint = layout()->sizeHint();
    // Width stays between 400 and 608 and height between 160 and 480. For example, a hint of 700
    // by 120 gives a 608 by 160 window.
    setFixedSize(qBound(400, hint.width(), kMaxTextWidth + 48), qBound(160, hint.height(), kMaxHeight));
}

}  // namespace quenor

namespace quenor {

void FrmMsg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the background is painted here; the child widgets draw themselves on top of it.
    p.fillRect(rect(), palette::Paper);
}

}  // namespace quenor
