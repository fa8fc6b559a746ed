#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace quenor {

class AudioBackend;  // core/AudioBackend.h
class PrinterPort;   // core/PrinterPort.h

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Critical, Exclamation, Question, Information };

// Results of a message box, as callers compare them.
constexpr int vbOK = 1;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

class MessageBoxPort {
public:
    virtual ~MessageBoxPort() = default;
    // Shows a modal box and returns vbOK, vbYes or vbNo.
    virtual int show(const QString& prompt, MsgButtons buttons, MsgIcon icon, const QString& title) = 0;
};

// The blocking pauses after click sounds, the end of a run and the explosion.
class SleepPort {
public:
    virtual ~SleepPort() = default;
    virtual void sleepMs(qint32 ms) = 0;
};

// Wall clock to the second (run times and dates).
class WallClockPort {
public:
    virtual ~WallClockPort() = default;
    virtual QDateTime now() const = 0;
};

// Millisecond clock for key intervals; wraps like a 32-bit tick count.
class KeyClockPort {
public:
    virtual ~KeyClockPort() = default;
    virtual quint32 msNow() const = 0;
};

// Uniform pseudo-random numbers in [0, 1), seeded once.
class RandomPort {
public:
    virtual ~RandomPort() = default;
    virtual void seed(quint32 seed) = 0;
    virtual float next() = 0;
};

// Opens a web page in the user's browser.
class UrlPort {
public:
    virtual ~UrlPort() = default;
    virtual bool open(const QUrl& url) = 0;
};

// Every device the program touches, wired once in app/ (or by a test).
struct Platform {
    MessageBoxPort* messages = nullptr;
    SleepPort* sleep = nullptr;
    WallClockPort* wallClock = nullptr;
    KeyClockPort* keyClock = nullptr;
    RandomPort* random = nullptr;
    UrlPort* url = nullptr;
    AudioBackend* audio = nullptr;
    PrinterPort* printer = nullptr;
    QString programFolder;  // read-only program data: SOUND/, pic/, material/
    QString dataFolder;     // the player's typDB.db and quenor.ini; empty: programFolder
};

Platform& platform();
void installPlatform(const Platform& p);

// Path of a file below the program folder ("SOUND/SE1Click.wav").
QString programPath(const QString& relative);
// Path of a file below the data folder ("typDB.db").
QString dataPath(const QString& relative);

}  // namespace quenor
