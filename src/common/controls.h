#pragma once
// The model of the windows the logic owns: every control the system reads or writes, and the
// handlers of its events. The Qt layer shows this model and turns user events into handler calls;
// tests drive the handlers and read the model.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fw {

// Colours as the original stores them: &HBBGGRR.
using Colour = std::uint32_t;
constexpr Colour Rgb(unsigned r, unsigned g, unsigned b) {
    return (b << 16) | (g << 8) | r;
}
namespace colours {
inline constexpr Colour Red = Rgb(255, 0, 0);  // RGB 255, 0, 0
inline constexpr Colour Green = 0x00FF00;      // &HFF00
inline constexpr Colour Yellow = 0x00FFFF;     // &HFFFF
inline constexpr Colour White = 0xFFFFFF;      // &HFFFFFF
inline constexpr Colour Black = 0x000000;
// The tag of a flight-data line whose normal colour is green (white otherwise).
inline constexpr const char* kGreenLineTag = "&H0000FF00&";
}  // namespace colours

enum class ControlType {
    Label,
    TextBox,
    Button,
    CheckBox,
    OptionButton,
    Picture,
    Image,
    ListBox,
    ComboBox,
    Frame,
    Menu,
    TabStrip,
    Browser,
};

struct Control {
    std::string name;
    int index = -1;  // index in a control array; -1 for a single control
    ControlType type = ControlType::Label;
    std::string container;  // the frame (or form) that holds it; option buttons are exclusive per container

    std::string text;  // caption or text
    std::string tag;
    std::string toolTip;
    bool visible = true;
    bool enabled = true;
    int value = 0;  // check boxes 0/1, option buttons 0/1
    Colour foreColor = colours::Black;
    Colour backColor = colours::White;
    bool bold = false;
    int left = 0, top = 0, width = 0, height = 0;  // pixels inside the window
    std::string picture;                           // name of the picture shown
    char passwordChar = '\0';
    bool locked = false;             // text boxes: read-only
    bool isDefault = false;          // buttons: Return presses it
    bool isCancel = false;           // buttons: Escape presses it
    std::vector<std::string> items;  // list and combo boxes
    int listIndex = -1;
    bool hasFocus = false;
    int selStart = 0, selLength = 0;  // text boxes: the selected part of the text

    [[nodiscard]] std::string key() const;  // "name" or "name(index)"
    [[nodiscard]] bool checked() const { return value == 1; }  // a check box or option that is set
};

enum class WindowState { Normal, Minimized, Maximized };

class ControlArray;

// One window: its own properties, its controls by name and index, and its handlers by
// "control_Event" name. Handlers receive the control's index (-1 for single controls).
class Form {
public:
    using Handler = std::function<void(int index)>;

    explicit Form(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Window properties.
    std::string caption;
    bool visible = false;
    bool loaded = false;
    bool topmost = false;
    WindowState windowState = WindowState::Normal;
    int left = 0, top = 0, width = 0, height = 0;  // twips on the screen
    int scaleWidth = 0, scaleHeight = 0;           // interior, pixels

    Control& add(std::string name, ControlType type, int index = -1, std::string container = {});
    Control& operator()(const std::string& name, int index = -1);
    const Control& operator()(const std::string& name, int index = -1) const;
    Control* find(const std::string& name, int index = -1);
    bool has(const std::string& name, int index = -1) const {
        return const_cast<Form*>(this)->find(name, index) != nullptr;
    }
    // The indices of a control array, ascending.
    std::vector<int> indices(const std::string& name) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    void on(const std::string& handlerName, Handler h) { handlers_[handlerName] = std::move(h); }
    // Registers a control's (or a control array's) event handler under "name_Event", the name the
    // front end fires: on(win.cmdStart, "Click", ...) is "cmdStart_Click".
    void on(const Control& control, const std::string& event, Handler h);
    void on(const ControlArray& controls, const std::string& event, Handler h);
    bool hasHandler(const std::string& handlerName) const { return handlers_.count(handlerName) != 0; }
    // Runs "control_event" when present. Returns whether a handler ran.
    bool fire(const std::string& control, const std::string& event, int index = -1);
    bool fire(const Control& control, const std::string& event) { return fire(control.name, event, control.index); }

    // Sets a check box's or option button's value as code does: when the value changes its Click
    // handler runs, as a user click would; selecting an option clears the others of its container.
    void setValue(const std::string& control, int index, int value);
    void setValue(const std::string& control, int value) { setValue(control, -1, value); }
    void setValue(Control& control, int value);
    // A user's click: toggles a check box, selects an option (each through setValue), or runs Click.
    void click(const std::string& control, int index = -1);
    void click(Control& control);
    // Selecting a list or combo entry as the user does: sets the index and text, runs Click.
    void selectItem(const std::string& control, int listIndex, int index = -1);
    void selectItem(Control& control, int listIndex);
    // The pilot's own click or pick in the window, as the front end reports it: runs through
    // onUser when set (the flight recorder notes it), then as click or selectItem.
    void userClick(const std::string& control, int index = -1);
    void userSelect(const std::string& control, int listIndex, int index = -1);
    // Told "name" or "name(i)", the item picked (-1 for a click), and the action to run.
    std::function<void(const std::string& key, int item, const std::function<void()>& act)> onUser;

    // Counts every change made through the methods above; the view refreshes on change.
    std::uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<Control>> controls_;
    // Every control added under a name, with its index, in the order added (the last one added
    // under a name and index is the one found); looked up by name without making a key.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<Control*>, NameHash, std::equal_to<>> byName_;
    std::map<std::string, Handler> handlers_;
    std::uint64_t revision_ = 0;
};

// The members of a control array, found once where the window is built: [i] is the member of
// index i, as the window's look-up by name and index finds it.
class ControlArray {
public:
    ControlArray(Form& form, std::string name);

    const std::string& name() const { return name_; }
    // The member of that index; an index the window does not have throws ControlNotFound.
    Control& operator[](int index) const;
    // The indices, ascending.
    const std::vector<int>& indices() const { return indices_; }

private:
    std::string formName_;
    std::string name_;
    std::vector<int> indices_;
    std::vector<Control*> byIndex_;
};

struct ControlNotFound : std::exception {
    std::string what_;
    explicit ControlNotFound(std::string w) : what_("Control not found: " + std::move(w)) {}
    const char* what() const noexcept override { return what_.c_str(); }
};

}  // namespace fw
