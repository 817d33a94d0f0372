#pragma once
#include <string>

namespace fw::platform {

// A background sound player (MPSoundBG, MPSoundBG2). Volume in hundredths of a decibel below
// full level: 0 is full, -10000 silence.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;
    virtual void setVolume(int hundredthsDb) = 0;
    virtual int volume() const = 0;
    virtual void setAutoStart(bool on) = 0;  // start playing when a file is opened
    virtual void setPlayCount(int count) = 0;
    virtual void open(const std::string& path) = 0;  // a host-side path from Files::hostPath
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual bool isPlaying() const = 0;
    virtual std::string fileName() const = 0;
};

}  // namespace fw::platform
