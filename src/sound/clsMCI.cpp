#include "sound/clsMCI.h"

#include "core/AppError.h"
#include "core/AudioBackend.h"
#include "core/MessageBox.h"
#include "core/Platform.h"

namespace quenor {

namespace {

AudioBackend& backend() {
    if (!platform().audio) throw AppError(err::NoAudioSystem, QStringLiteral("オーディオ システムを読み込めません。"));
    return *platform().audio;
}

// A failure of the audio system itself: its own box, titled by the method.
void reportFailure(const AppError& e, const char* method) {
    platform().messages->show(
        QStringLiteral("Error: ") + QString::number(e.number()) + QStringLiteral(". ") + e.description(),
        MsgButtons::Ok, MsgIcon::None, QString::fromLatin1(method));
}

}  // namespace

clsMCI::~clsMCI() {
    CloseFile();
}

bool clsMCI::OpenFile(const QString& vsFileName) {
    try {
        CloseFile();
        const qint32 device = backend().open(vsFileName);
        mlDeviceID = device;
        msFileName = vsFileName;
        return mlDeviceID != 0;
    } catch (const AppError& e) {
        mlDeviceID = 0;
        reportFailure(e, "OpenFile");
        return false;
    }
}

void clsMCI::Play() {
    if (mlDeviceID == 0) return;
    try {
        backend().play(mlDeviceID);
    } catch (const AppError& e) {
        reportFailure(e, "Play");
    }
}

// Sent without looking at the device: a stop to no device is rejected by the
// audio system and ignored here, but a missing audio system is still reported.
void clsMCI::StopPlay() {
    try {
        backend().stop(mlDeviceID);
    } catch (const AppError& e) {
        reportFailure(e, "StopPlay");
    }
}

void clsMCI::Pause() {
    if (mlDeviceID == 0) return;
    try {
        backend().stop(mlDeviceID);
    } catch (const AppError& e) {
        reportFailure(e, "Pause");
    }
}

// No trap of its own: a failure of the audio system reaches the caller.
void clsMCI::PlayRepeat() {
    if (mlDeviceID == 0 || !mbRepeatMode) return;
    if (backend().isStopped(mlDeviceID)) Play();
}

void clsMCI::CloseFile() {
    if (mlDeviceID != 0) {
        try {
            backend().close(mlDeviceID);
        } catch (const AppError& e) {
            reportFailure(e, "CloseFile");
        }
    }
    mlDeviceID = 0;
}

}  // namespace quenor
