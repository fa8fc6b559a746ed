/*
 * Implements the recording fakes for each platform port and the FakePlatform guard that installs
 * them for a test. The message box, sleep and random fakes serve scripted values front first and
 * record what they were asked. FakeAudio hands out rising device ids, remembers each id's file
 * name and logs every call as "verb argument". callsNamed later turns those ids back into names.
 * FakePlatform saves the current platform when it is built and puts it back when it is destroyed.
 */
#include "support/FakePorts.h"

#include "core/Database.h"
#include "core/GlobalState.h"

namespace quenor::test {

int RecordingMessageBox::show(const QString& prompt, MsgButtons buttons, MsgIcon icon, const QString& title) {
    shown.append({prompt, buttons, icon, title});
    // Answers are taken front first, so answerNext calls queue up in the order the boxes will
    // appear.
    if (!answers_.empty()) {
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // With the script used up, a YesNo box gets vbYes and any other button set gets vbOK.
    return buttons == MsgButtons::YesNo ? vbYes : vbOK;
}

void RecordingSleep::sleepMs(qint32 ms) {
    pauses.append(ms);
    // The hook runs after the pause is recorded, so it already sees this pause in pauses.
    if (onSleep) onSleep(ms);
}

float ScriptedRandom::next() {
    if (values.empty()) return fallback;
    const float v = values.front();
    values.pop_front();
    return v;
}

qint32 FakeAudio::open(const QString& path) {
    // Only the last path segment is kept, so ".../SOUND/SE1Click.wav" is recorded as "open
    // SE1Click.wav".
    const QString name = path.section(u'/', -1);
    calls << QStringLiteral("open ") + name;
    // A failed open is still recorded but returns 0, the id stop() ignores, and it uses up no id.
    if (devices == 0 || missing.contains(name)) return 0;
    // Ids start at 1 and are never reused; close() leaves the entry in files, so callsNamed can
    // still name closed devices.
    const qint32 id = nextId_++;
    files[id] = name;
    return id;
}

void FakeAudio::play(qint32 device) {
    calls << QStringLiteral("play ") + QString::number(device);
    playing.insert(device);
}

void FakeAudio::stop(qint32 device) {
    if (device == 0) return;  // no such device: the audio system rejects it
    calls << QStringLiteral("stop ") + QString::number(device);
    playing.remove(device);
}

void FakeAudio::close(qint32 device) {
    calls << QStringLiteral("close ") + QString::number(device);
    playing.remove(device);
}

bool FakeAudio::playVoice(const QString& path) {
    calls << QStringLiteral("voice ") + path.section(u'/', -1);
    // The call is recorded even when it is refused.
    return !voiceBusy;
}

QStringList FakeAudio::callsNamed() const {
    QStringList out;
    for (const QString& call : calls) {
        const QString verb = call.section(u' ', 0, 0);
        const QString arg = call.section(u' ', 1);
        bool isNumber = false;
        const qint32 id = arg.toInt(&isNumber);
        // "play 3" becomes "play SE1Click.wav" when id 3 opened that file; an argument that is not
        // a number, as in "open ...", is kept as it is, and an unknown id gives an empty name.
        out << (isNumber ? verb + u' ' + files.value(id) : call);
    }
    return out;
}

// previous_ is read from platform() before installPlatform replaces it, so the destructor can
// restore it.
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
    // The global state is reset only after the fakes are installed, so each test starts from the
    // same state.
    resetGlobalState();
}

FakePlatform::~FakePlatform() {
    // The database is released while the fakes are still installed, and only then does the earlier
    // platform go back.
    releaseDatabase();
    installPlatform(previous_);
    resetGlobalState();
}

void FakePlatform::setProgramFolder(const QString& folder) {
    // Writes into the installed platform through platform(), so previous_ keeps its own folder.
    platform().programFolder = folder;
}

}  // namespace quenor::test
