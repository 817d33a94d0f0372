#include "platform/qt/qt_media.h"

#include <QString>
#include <cmath>

#include "platform/qt/module_loader.h"
#include "platform/qt/qt_notice.h"

namespace fw::platform {
namespace {

// The media module, loaded once for every player; its absence and a machine without a sound
// device are each told once.
const MediaModule* Module() {
    static const MediaModule* const module = [] {
        using Entry = const MediaModule* (*)();
        auto entry = reinterpret_cast<Entry>(LoadModuleEntry("flightwire-media", "flightwire_media_module"));
        const MediaModule* loaded = entry ? entry() : nullptr;
        if (loaded == nullptr)
            Notice(
                "the sound module (flightwire-media) was not found: the cabin sounds and announcements stay "
                "silent.");
        else if (!loaded->hasOutput())
            Notice("no sound device: the cabin sounds and announcements stay silent.");
        return loaded;
    }();
    return module;
}

}  // namespace

float QtMediaPlayer::Gain(int hundredthsDb) {
    if (hundredthsDb >= 0) return 1.0f;
    if (hundredthsDb <= -10000) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

void QtMediaPlayer::PreferLightDecoders() {
    // GStreamer reads the list in order and the last word on a feature wins: the user's come after.
    const QByteArray user = qgetenv("GST_PLUGIN_FEATURE_RANK");
    qputenv("GST_PLUGIN_FEATURE_RANK", user.isEmpty() ? QByteArray(kDecoderRanks) : kDecoderRanks + ("," + user));
}

void QtMediaPlayer::ensure() {
    if (player_) return;
    module_ = Module();
    if (module_ == nullptr) return;
    player_.reset(module_->create());
    module_->setGain(player_.get(), Gain(volume_));
}

void QtMediaPlayer::setVolume(int hundredthsDb) {
    volume_ = hundredthsDb;
    if (player_) module_->setGain(player_.get(), Gain(volume_));
}

void QtMediaPlayer::open(const std::string& path) {
    file_ = path;
    pendingStart_ = autoStart_;
    if (start_ != nullptr && start_->held()) {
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
    ensure();
    if (!player_) return;
    module_->stop(player_.get());
    module_->setLoops(player_.get(), playCount_ > 0 ? playCount_ : 1);
    module_->setSource(player_.get(), QString::fromStdString(file_));
    if (pendingStart_) module_->play(player_.get());
}

void QtMediaPlayer::play() {
    if (pending_) {
        pendingStart_ = true;
        return;
    }
    if (!player_ || file_.empty()) return;
    module_->setLoops(player_.get(), playCount_ > 0 ? playCount_ : 1);
    module_->play(player_.get());
}

void QtMediaPlayer::stop() {
    pendingStart_ = false;
    if (player_) module_->stop(player_.get());
}

void QtMediaPlayer::close() {
    pending_ = pendingStart_ = false;
    if (player_) {
        module_->stop(player_.get());
        module_->setSource(player_.get(), QString());
    }
    file_.clear();
}

bool QtMediaPlayer::isPlaying() const {
    if (pending_) return pendingStart_;
    return player_ && module_->playing(player_.get());
}

}  // namespace fw::platform
