/*
 * Moves the settings window's choices between the settings store, the window's controls and
 * app.preferences. LoadSettingsSection reads each stored value, fills in a default for a missing
 * one and sets the check boxes and options. ApplySettings reads the controls back and writes both
 * the store and the preferences record. WireSettings snapshots every check box and option value
 * when it runs and restores that snapshot on Form_Unload, so it must run after the form's controls
 * exist. An unloaded window therefore shows design values until LoadSettingsSection overwrites
 * them.
 */
#include "settings/settings_window.h"

#include <memory>
#include <vector>

#include "common/text.h"
#include "core/settings_store.h"
#include "settings/settings.h"

namespace fw::settings {

namespace {

// The window's load: centred on the screen.
void LoadWindow(App& app) {
    Form& w = app.frmSettings;
    // The early return keeps a window that is already loaded where it is; without it, each menu
    // click would re-centre it.
    if (w.loaded) return;
    w.loaded = true;
    // Example: a 19200-twip-wide screen and a 7500-twip-wide window give a left of (19200 - 7500)
    // / 2 = 5850.
    w.left = (app.svc.windows.screenWidthTwips() - w.width) / 2;
    w.top = (app.svc.windows.screenHeightTwips() - w.height) / 2;
}

// Selects every option of the array whose tag equals the stored text; none when nothing matches.
void SelectByTag(Form& w, const ControlArray& options, const std::string& tag) {
    for (int i : options.indices())
        if (options[i].tag == tag) w.setValue(options[i], 1);
}

// The tag of the first selected option, stored under key; nothing when none is selected.
void ApplyOption(App& app, const ControlArray& options, const StoredKey& key, std::string& value) {
    for (int i : options.indices()) {
        if (options[i].value != 0) {
            SaveSetting(app, key, options[i].tag);
            value = options[i].tag;
        }
    }
}

}  // namespace

void LoadSettingsSection(App& app) {
    SettingsWindow& win = app.settingsWindow;
    Form& w = win.form;
    LoadWindow(app);

    const auto sounds = win.chkInfltSnd.indices();
    // Entry i belongs to the i-th index the array reports, not to the index value itself.
    app.preferences.inflightSounds.assign(sounds.size(), std::string{});
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const int index = sounds[i];
        app.preferences.inflightSounds[i] = GetSetting(app, keys::InflightSound(index));
        // A missing key reads as "", so it counts as on and is recorded as "Y". Every sound is
        // checked until one is stored with other text, such as "N".
        if (app.preferences.inflightSounds[i].empty() || app.preferences.inflightSounds[i] == "Y") {
            w.setValue(win.chkInfltSnd[index], 1);
            app.preferences.inflightSounds[i] = "Y";
        } else {
            w.setValue(win.chkInfltSnd[index], 0);
        }
    }

    app.preferences.seatbeltMode = GetSetting(app, keys::kSeatbeltSign);
    if (app.preferences.seatbeltMode.empty()) app.preferences.seatbeltMode = "Auto";
    SelectByTag(w, win.optSeatbelt, app.preferences.seatbeltMode);

    app.preferences.specialAtc = GetSetting(app, keys::kSpecialAtc);
    if (app.preferences.specialAtc.empty()) app.preferences.specialAtc = "NONE";
    SelectByTag(w, win.optSpecialATC, app.preferences.specialAtc);

    const auto progs = win.chkSplProgram.indices();
    app.preferences.specialPrograms.assign(progs.size(), std::string{});
    for (std::size_t i = 0; i < progs.size(); ++i) {
        const int index = progs[i];
        app.preferences.specialPrograms[i] = GetSetting(app, keys::SpecialProgram(index));
        // Unlike the sounds, a missing key leaves a program unchecked. Only the exact text "Y"
        // checks it.
        w.setValue(win.chkSplProgram[index], app.preferences.specialPrograms[i] == "Y" ? 1 : 0);
    }
    w.touch();
}

void ApplySettings(App& app) {
    SettingsWindow& win = app.settingsWindow;

    const auto sounds = win.chkInfltSnd.indices();
    // resize keeps the existing entries, and the loop then overwrites each of them.
    app.preferences.inflightSounds.resize(sounds.size());
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        // Only a value of exactly 1 saves "Y"; any other value saves "N".
        const std::string v = YesNo(win.chkInfltSnd[sounds[i]].value == 1);
        SaveSetting(app, keys::InflightSound(sounds[i]), v);
        app.preferences.inflightSounds[i] = v;
    }
    // When no option is selected, ApplyOption writes nothing, and the record keeps its previous
    // text.
    ApplyOption(app, win.optSeatbelt, keys::kSeatbeltSign, app.preferences.seatbeltMode);
    ApplyOption(app, win.optSpecialATC, keys::kSpecialAtc, app.preferences.specialAtc);

    const auto progs = win.chkSplProgram.indices();
    app.preferences.specialPrograms.resize(progs.size());
    for (std::size_t i = 0; i < progs.size(); ++i) {
        const std::string v = YesNo(win.chkSplProgram[progs[i]].value == 1);
        SaveSetting(app, keys::SpecialProgram(progs[i]), v);
        app.preferences.specialPrograms[i] = v;
    }
}

void UnloadSettingsWindow(App& app) {
    Form& w = app.frmSettings;
    // The Form_Unload handler that WireSettings registers puts the design values back. Clearing
    // loaded lets the next LoadWindow centre the window again.
    w.fire("Form", "Unload");
    w.visible = false;
    w.loaded = false;
    w.touch();
}

void cmdOK_Click(App& app) {
    // Applying first reads the controls before the unload resets them to design values.
    ApplySettings(app);
    UnloadSettingsWindow(app);
}

void cmdApply_Click(App& app) {
    ApplySettings(app);
}

void cmdCancel_Click(App& app) {
    UnloadSettingsWindow(app);
}

void MenuSettings_Click(App& app) {
    // Loading first makes the shown controls carry the stored choices rather than the design
    // values.
    LoadSettingsSection(app);
    app.frmSettings.visible = true;
    app.frmSettings.touch();
}

void WireSettings(App& app) {
    Form& w = app.frmSettings;
    // The check boxes and options as designed: an unloaded window comes back with these.
    struct Design {
        Control* control;
        int value;
    };
    // The shared vector lets every copy of the handler use the one snapshot, and it lives as long
    // as the handler does.
    auto design = std::make_shared<std::vector<Design>>();
    // The raw control pointers stay usable only while the form keeps these same controls.
    for (const auto& c : w.controls())
        if (c->type == ControlType::CheckBox || c->type == ControlType::OptionButton)
            design->push_back({c.get(), c->value});
    w.on("Form_Unload", [design](int) {
        for (const Design& d : *design) d.control->value = d.value;
    });
    // These handlers hold app by reference, so App must outlive the form's handlers.
    w.on(app.settingsWindow.cmdOK, "Click", [&app](int) { cmdOK_Click(app); });
    w.on(app.settingsWindow.cmdApply, "Click", [&app](int) { cmdApply_Click(app); });
    w.on(app.settingsWindow.cmdCancel, "Click", [&app](int) { cmdCancel_Click(app); });
    w.on("Form_KeyDown", [](int) {});
    app.frmFlightwire.on(app.mainWindow.MenuSettings, "Click", [&app](int) { MenuSettings_Click(app); });
}

}  // namespace fw::settings
