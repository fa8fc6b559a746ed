#include "support/FakePorts.h"

#include "core/Database.h"
#include "core/GlobalState.h"

namespace quenor::test {

int RecordingMessageBox::show(const QString& prompt, MsgButtons buttons, MsgIcon icon, const QString& title) {
    shown.append({prompt, buttons, icon, title});
    if (!answers_.empty()) {
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return buttons == MsgButtons::YesNo ? vbYes : vbOK;
}

void RecordingSleep::sleepMs(qint32 ms) {
    pauses.append(ms);
    if (onSleep) onSleep(ms);
}

float ScriptedRandom::next() {
    if (values.empty()) return fallback;
    const float v = values.front();
    values.pop_front();
    return v;
}

FakePlatform::FakePlatform(const QString& programFolder) : previous_(platform()) {
    Platform p;
    p.messages = &messages;
    p.sleep = &sleep;
    p.wallClock = &wallClock;
    p.keyClock = &keyClock;
    p.random = &random;
    p.url = &url;
    p.audio = &audio;
    p.programFolder = programFolder;
    installPlatform(p);
    resetGlobalState();
}

FakePlatform::~FakePlatform() {
    releaseDatabase();
    installPlatform(previous_);
    resetGlobalState();
}

void FakePlatform::setProgramFolder(const QString& folder) { platform().programFolder = folder; }

}  // namespace quenor::test
