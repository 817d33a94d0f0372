/*
 * Turns the logic's player calls into SoundHost commands for this player's id, holding an open
 * back until DeferredStart releases it.
 */
#include "platform/qt/qt_media.h"

#include <QString>
#include <cmath>

namespace fw::platform {

float QtMediaPlayer::Gain(int hundredthsDb) {
    if (hundredthsDb >= 0) return 1.0f;
    if (hundredthsDb <= -10000) return 0.0f;
    // Hundredths of a decibel over 2000 gives the power of ten of an amplitude gain: -600 becomes
    // 10^-0.3, about 0.5.
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

void QtMediaPlayer::PreferLightDecoders() {
    // GStreamer reads the list in order and the last word on a feature wins: the user's come after.
    const QByteArray user = qgetenv("GST_PLUGIN_FEATURE_RANK");
    qputenv("GST_PLUGIN_FEATURE_RANK", user.isEmpty() ? QByteArray(kDecoderRanks) : kDecoderRanks + ("," + user));
}

void QtMediaPlayer::setVolume(int hundredthsDb) {
    volume_ = hundredthsDb;
    // Only a playing sound gets the new gain now; otherwise it is used at the next start.
    if (host_.playing(id_)) host_.setGain(id_, Gain(volume_));
}

void QtMediaPlayer::open(const std::string& path) {
    file_ = path;
    pendingStart_ = autoStart_;
    if (start_ != nullptr && start_->held()) {
        // Only one job is queued however often open is called; it opens the file named last, and
        // does nothing if close cleared pending_ first.
        if (!pending_)
            start_->run([this] {
                if (pending_) openNow();
            });
        pending_ = true;
        return;
    }
    openNow();
}

void QtMediaPlayer::openNow() {
    pending_ = false;
    host_.stop(id_);
    if (pendingStart_) startPlaying();
}

void QtMediaPlayer::startPlaying() {
    // A play count of 0 or less plays once.
    host_.play(id_, Gain(volume_), playCount_ > 0 ? playCount_ : 1, QString::fromStdString(file_));
}

void QtMediaPlayer::play() {
    if (pending_) {
        pendingStart_ = true;
        return;
    }
    if (file_.empty()) return;
    startPlaying();
}

void QtMediaPlayer::stop() {
    pendingStart_ = false;
    host_.stop(id_);
}

void QtMediaPlayer::close() {
    pending_ = pendingStart_ = false;
    host_.stop(id_);
    file_.clear();
}

bool QtMediaPlayer::isPlaying() const {
    if (pending_) return pendingStart_;
    return host_.playing(id_);
}

}  // namespace fw::platform
