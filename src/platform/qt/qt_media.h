#pragma once
// A background sound player whose sounds play in the sound player process (SoundHost): the program
// itself never maps the media libraries nor starts the audio back end. While start-up holds the
// sound devices back (until the main window shows) an open is remembered and done on release.
// Without the sound player the sounds stay silent.
#include "platform/media.h"
#include "platform/qt/deferred_start.h"
#include "platform/qt/sound_host.h"

namespace fw::platform {

class QtMediaPlayer : public MediaPlayer {
public:
    explicit QtMediaPlayer(SoundHost& host, DeferredStart* start = nullptr)
        : host_(host), id_(host.addPlayer()), start_(start) {}
    void setVolume(int hundredthsDb) override;
    int volume() const override { return volume_; }
    void setAutoStart(bool on) override { autoStart_ = on; }
    void setPlayCount(int count) override { playCount_ = count; }
    void open(const std::string& path) override;
    void play() override;
    void stop() override;
    void close() override;
    bool isPlaying() const override;
    std::string fileName() const override { return file_; }

    // Before the first player: MP3 sounds are decoded by GStreamer's mpg123 decoder rather than its
    // libav one, which maps libavcodec and libavfilter with their codec and speech libraries (some
    // 27 MB resident for one start-up sound). A rank the user set for either stays theirs.
    static void PreferLightDecoders();
    static constexpr const char* kDecoderRanks = "mpg123audiodec:MAX";

    // Hundredths of a decibel below full level as a linear gain: 0 -> 1, -2000 -> 0.1, -10000 -> 0.
    static float Gain(int hundredthsDb);

private:
    void openNow();
    void startPlaying();
    SoundHost& host_;
    const int id_;
    DeferredStart* start_;
    std::string file_;
    int volume_ = 0;
    int playCount_ = 1;
    bool autoStart_ = false;
    bool pending_ = false;       // an open waits for the start-up's release
    bool pendingStart_ = false;  // and plays once done
};

}  // namespace fw::platform
