#pragma once

#include <QString>

namespace quenor {

// One player for one sound file. Opens its file once, plays it from the
// beginning as often as asked, and closes it when released.
class clsMCI {
public:
    clsMCI() = default;
    ~clsMCI();
    clsMCI(const clsMCI&) = delete;
    clsMCI& operator=(const clsMCI&) = delete;

    bool RepeatMode() const { return mbRepeatMode; }
    void setRepeatMode(bool vbRepeatMode) { mbRepeatMode = vbRepeatMode; }
    const QString& FileName() const { return msFileName; }
    bool isOpen() const { return mlDeviceID != 0; }

    // Closes any open file, then opens this one; False when it cannot be opened.
    bool OpenFile(const QString& vsFileName);
    void Play();
    void StopPlay();
    // Stops and waits (nothing in the program calls it).
    void Pause();
    // Restarts a repeating sound that has stopped.
    void PlayRepeat();
    void CloseFile();

private:
    qint32 mlDeviceID = 0;
    bool mbRepeatMode = false;
    QString msFileName;
};

}  // namespace quenor
