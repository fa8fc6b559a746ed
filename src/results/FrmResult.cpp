#include "results/FrmResult.h"

#include <QLabel>

namespace quenor {

FrmResult::FrmResult() : Screen(QStringLiteral("frmResult"), QStringLiteral("タイピング結果"), QSize(800, 600)) {
    lblFlgForm_ = new QLabel(this);
    lblFlgForm_->setObjectName(QStringLiteral("lblFlgForm"));
    lblFlgForm_->hide();
    lblName_ = new QLabel(this);
    lblName_->setObjectName(QStringLiteral("lblName"));
}

void FrmResult::setFlgForm(const QString& form) { lblFlgForm_->setText(form); }

QString FrmResult::flgForm() const { return lblFlgForm_->text(); }

QString FrmResult::userName() const { return lblName_->text(); }

}  // namespace quenor
