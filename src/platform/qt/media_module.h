#pragma once
// The media back end (QtMultimedia and GStreamer behind it) as a module of its own
// (flightwire-media), loaded the first time a sound is opened: until then the program maps none
// of it. A player is a QObject made by the module; deleting it gives back its audio output too.
class QObject;
class QString;

namespace fw::platform {

struct MediaModule {
    bool (*hasOutput)();  // whether the machine offers a sound device
    QObject* (*create)();
    void (*setGain)(QObject* player, float gain);  // linear, 0 to 1
    void (*setLoops)(QObject* player, int loops);
    void (*setSource)(QObject* player, const QString& file);  // empty: no source
    void (*play)(QObject* player);
    void (*stop)(QObject* player);
    bool (*playing)(QObject* player);  // playing a sound it could read
    // Calls changed(context) on the player's thread whenever what playing() answers may have changed.
    void (*watch)(QObject* player, void (*changed)(void* context), void* context);
};

}  // namespace fw::platform

// The module's one entry point.
extern "C" const fw::platform::MediaModule* flightwire_media_module();
