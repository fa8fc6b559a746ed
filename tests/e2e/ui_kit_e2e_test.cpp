// One table over the screens: every command button is the one picture
// button, its face is among the generated pictures (no button of the program
// falls back to a painted stand-in), and Tab reaches every button except
// those that must leave the focus where it is.
#include "core/ui/PictureButton.h"
#include "results/FrmGraph.h"
#include "results/FrmResult.h"
#include "screens/FrmCfg.h"
#include "screens/FrmHelp.h"
#include "screens/FrmMenu.h"
#include "screens/FrmName.h"
#include "submission/FrmMsg.h"
#include "submission/FrmSend.h"
#include "submission/FrmSending.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"
#include "typing/FrmType.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

struct ScreenCase {
    const char* form;
    std::function<std::unique_ptr<QWidget>()> make;
    // Buttons of another kind on purpose (by their own name or a parent's).
    QStringList otherButtons;
    // Picture buttons that never take the focus.
    QStringList notFocusable;
};

template <class T>
std::function<std::unique_ptr<QWidget>()> maker() {
    return [] { return std::make_unique<T>(); };
}

bool insideOneOf(const QWidget* w, const QStringList& names) {
    for (; w; w = w->parentWidget())
        if (names.contains(w->objectName())) return true;
    return false;
}

TEST(UiKitOverTheScreens, EveryCommandButtonIsAPictureButtonWithAGeneratedFace) {
    test::FakePlatform fake{test::builtProgramFolder()};
    const QDir pictures(test::builtProgramFolder() + QStringLiteral("/pic/ui"));
    const ScreenCase screens[] = {
        // The user screen's "see the data so far" is a link, not a button face.
        {"frmName", maker<FrmName>(), {QStringLiteral("xShData")}, {}},
        {"frmMenu", maker<FrmMenu>(), {}, {}},
        {"frmCfg", maker<FrmCfg>(), {}, {}},
        {"frmHelp", maker<FrmHelp>(), {}, {}},
        // Every key of a run belongs to the run, never to a button.
        {"frmType",
         maker<FrmType>(),
         {},
         {QStringLiteral("cmdGo"), QStringLiteral("cmdEnd"), QStringLiteral("cmdHelp")}},
        // The history arrows leave the focus where it is.
        {"frmResult", maker<FrmResult>(), {}, {QStringLiteral("udcResultNumUp"), QStringLiteral("udcResultNumDown")}},
        // The heat map's choices are paper chips beside the keyboard.
        {"frmGraph", maker<FrmGraph>(), {QStringLiteral("keyHeat")}, {}},
        {"frmSend", maker<FrmSend>(), {}, {}},
        {"frmSending", maker<FrmSending>(), {}, {}},
        {"frmMsg", maker<FrmMsg>(), {}, {}},
    };
    for (const ScreenCase& s : screens) {
        SCOPED_TRACE(s.form);
        const std::unique_ptr<QWidget> screen = s.make();
        int pictureButtons = 0;
        for (QPushButton* button : screen->findChildren<QPushButton*>()) {
            if (insideOneOf(button, s.otherButtons)) continue;
            const QString name = button->objectName();
            auto* kit = qobject_cast<PictureButton*>(button);
            if (!kit) {
                ADD_FAILURE() << name.toStdString() << " is not a picture button";
                continue;
            }
            ++pictureButtons;
            EXPECT_FALSE(name.startsWith(QStringLiteral("btn_")) || name.startsWith(QStringLiteral("updown_")))
                << name.toStdString() << " has no control name";
            for (const QString& suffix : {QString(), QStringLiteral("_down")})
                EXPECT_TRUE(QFileInfo::exists(pictures.filePath(kit->face() + suffix + QStringLiteral(".png"))))
                    << name.toStdString() << ": no face " << (kit->face() + suffix).toStdString();
            EXPECT_EQ(kit->focusable(), !s.notFocusable.contains(name)) << name.toStdString();
        }
        EXPECT_GT(pictureButtons, 0);
    }
}

}  // namespace
