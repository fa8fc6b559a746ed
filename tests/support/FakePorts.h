#pragma once

#include "core/AudioBackend.h"
#include "core/Platform.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <vector>

namespace quenor::test {

// Qt 6.4 compares two empty QLists with memcmp on a null pointer, which the
// undefined-behaviour sanitizer rejects; compare lists that may be empty as
// std::vector instead.
template <class T>
std::vector<T> asVector(const QList<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

// Records every box and answers from a script (vbYes when the script is empty
// and the box asks a question, vbOK otherwise).
class RecordingMessageBox : public MessageBoxPort {
public:
    struct Shown {
        QString prompt;
        MsgButtons buttons;
        MsgIcon icon;
        QString title;
    };
    int show(const QString& prompt, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    void answerNext(int answer) { answers_.push_back(answer); }

    QList<Shown> shown;

private:
    std::deque<int> answers_;
};

// Records the pauses instead of sleeping; a test may hook into them.
class RecordingSleep : public SleepPort {
public:
    void sleepMs(qint32 ms) override;
    QList<qint32> pauses;
    std::function<void(qint32)> onSleep;
};

class ManualWallClock : public WallClockPort {
public:
    QDateTime now() const override { return time; }
    QDateTime time = QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0));
};

class ManualKeyClock : public KeyClockPort {
public:
    quint32 msNow() const override { return ms; }
    quint32 ms = 1000;
};

// Returns the scripted values in turn, then a fixed value.
class ScriptedRandom : public RandomPort {
public:
    void seed(quint32 s) override { seeds.append(s); }
    float next() override;
    std::deque<float> values;
    float fallback = 0.5f;
    QList<quint32> seeds;
};

class RecordingUrl : public UrlPort {
public:
    bool open(const QUrl& url) override {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// An audio system without sound that records every call ("open SE1Click.wav",
// "play 3", "stop 3", "close 3", "voice qWav4.wav"). A device exists unless
// told otherwise; files listed in `missing` fail to open; a sound counts as
// stopped until played and after stop() or finish(). A stop sent to no
// device (0) is rejected, as the audio system does, and not recorded.
class FakeAudio : public AudioBackend {
public:
    int waveOutDeviceCount() override { return devices; }
    qint32 open(const QString& path) override;
    void play(qint32 device) override;
    void stop(qint32 device) override;
    bool isStopped(qint32 device) override { return !playing.contains(device); }
    void close(qint32 device) override;
    bool playVoice(const QString& path) override;

    // The sound of `device` has played to its end.
    void finish(qint32 device) { playing.remove(device); }
    // The file name (without folder) of a device.
    QString fileOf(qint32 device) const { return files.value(device); }
    // Calls since the last clear, e.g. {"play SE1Click.wav"}.
    QStringList callsNamed() const;

    int devices = 1;
    QStringList missing;     // file names that fail to open
    bool voiceBusy = false;  // a voice still plays: the next one is refused
    QStringList calls;
    QSet<qint32> playing;
    QMap<qint32, QString> files;

private:
    qint32 nextId_ = 1;
};

// Installs fakes for every port for the lifetime of the object and puts the
// previous platform and the global state back afterwards.
class FakePlatform {
public:
    explicit FakePlatform(const QString& programFolder = {});
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    RecordingMessageBox messages;
    RecordingSleep sleep;
    ManualWallClock wallClock;
    ManualKeyClock keyClock;
    ScriptedRandom random;
    RecordingUrl url;
    FakeAudio audio;

    void setProgramFolder(const QString& folder);

private:
    Platform previous_;
};

}  // namespace quenor::test
