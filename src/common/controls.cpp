/*
 * Holds a form's controls and dispatches their events. Form owns each Control through a unique_ptr
 * and files it under its name. A handler is stored under the key "name_event" and run by fire,
 * which moves the form's revision on either side of the call. setValue, click and selectItem
 * change a control's state, then fire its Click. ControlArray caches pointers to one name's
 * elements by index, so it must be built after those elements were added.
 */
#include "common/controls.h"

#include <algorithm>

namespace fw {
namespace {
// For example, ("picSwitch", 2) gives "picSwitch(2)", while index -1 gives just the name.
std::string MakeKey(const std::string& name, int index) {
    return index < 0 ? name : name + "(" + std::to_string(index) + ")";
}
}  // namespace

std::string Control::key() const {
    return MakeKey(name, index);
}

// An empty container means the form itself. Option buttons are grouped by this value.
Control& Form::add(std::string name, ControlType type, int index, std::string container) {
    auto c = std::make_unique<Control>();
    c->name = std::move(name);
    c->index = index;
    c->type = type;
    c->container = container.empty() ? name_ : std::move(container);
    Control& ref = *c;
    byName_[ref.name].push_back(&ref);
    controls_.push_back(std::move(c));
    return ref;
}

Control* Form::find(const std::string& name, int index) {
    auto it = byName_.find(std::string_view(name));
    if (it == byName_.end()) return nullptr;
    // Searches newest first, so a later control with the same name and index hides an earlier one.
    for (auto c = it->second.rbegin(); c != it->second.rend(); ++c)
        if ((*c)->index == index) return *c;
    return nullptr;
}

Control& Form::operator()(const std::string& name, int index) {
    if (Control* c = find(name, index)) return *c;
    throw ControlNotFound(name_ + "." + MakeKey(name, index));
}

const Control& Form::operator()(const std::string& name, int index) const {
    return const_cast<Form&>(*this)(name, index);
}

// Gives the element indices of a name, sorted. The plain control, with index below 0, is left out.
std::vector<int> Form::indices(const std::string& name) const {
    std::vector<int> out;
    auto it = byName_.find(std::string_view(name));
    if (it == byName_.end()) return out;
    for (const Control* c : it->second)
        if (c->index >= 0) out.push_back(c->index);
    std::sort(out.begin(), out.end());
    return out;
}

void Form::on(const Control& control, const std::string& event, Handler h) {
    on(control.name + "_" + event, std::move(h));
}

void Form::on(const ControlArray& controls, const std::string& event, Handler h) {
    on(controls.name() + "_" + event, std::move(h));
}

// With no handler, fire returns false and leaves the revision as it was.
bool Form::fire(const std::string& control, const std::string& event, int index) {
    auto it = handlers_.find(control + "_" + event);
    if (it == handlers_.end()) return false;
    ++revision_;
    auto handler = it->second;  // a handler may replace itself
    handler(index);
    ++revision_;
    return true;
}

void Form::setValue(const std::string& control, int index, int value) {
    setValue((*this)(control, index), value);
}

void Form::setValue(Control& c, int value) {
    // An unchanged value does nothing: no revision step and no Click.
    if (c.value == value) return;
    c.value = value;
    ++revision_;
    // Setting an option clears the other option buttons of its container directly, with no Click
    // for them.
    if (c.type == ControlType::OptionButton && value != 0) {
        for (auto& other : controls_) {
            if (other.get() != &c && other->type == ControlType::OptionButton && other->container == c.container)
                other->value = 0;
        }
    }
    // Clearing an option from code does not click it; everything else does.
    if (c.type == ControlType::OptionButton && value == 0) return;
    fire(c, "Click");
}

void Form::click(const std::string& control, int index) {
    click((*this)(control, index));
}

void Form::click(Control& c) {
    // A disabled control ignores clicks entirely.
    if (!c.enabled) return;
    if (c.type == ControlType::CheckBox) {
        setValue(c, c.value == 0 ? 1 : 0);
    } else if (c.type == ControlType::OptionButton) {
        // An option that is already set only fires Click again. Otherwise setValue sets it, clears
        // its group and fires Click.
        if (c.value != 0)
            fire(c, "Click");
        else
            setValue(c, 1);
    } else {
        fire(c, "Click");
    }
}

void Form::userClick(const std::string& control, int index) {
    // With onUser set, the click runs only through onUser's act, which gets the "name(index)" key
    // and -1 as the item.
    if (!onUser) return click(control, index);
    onUser(index < 0 ? control : control + "(" + std::to_string(index) + ")", -1, [&] { click(control, index); });
}

void Form::userSelect(const std::string& control, int listIndex, int index) {
    if (!onUser) return selectItem(control, listIndex, index);
    onUser(index < 0 ? control : control + "(" + std::to_string(index) + ")", listIndex,
           [&] { selectItem(control, listIndex, index); });
}

void Form::selectItem(const std::string& control, int listIndex, int index) {
    selectItem((*this)(control, index), listIndex);
}

void Form::selectItem(Control& c, int listIndex) {
    // An out-of-range listIndex, such as -1, clears the text. Click still fires, even when the
    // same item is chosen again.
    c.listIndex = listIndex;
    c.text = (listIndex >= 0 && listIndex < static_cast<int>(c.items.size()))
                 ? c.items[static_cast<std::size_t>(listIndex)]
                 : std::string{};
    ++revision_;
    fire(c, "Click");
}

ControlArray::ControlArray(Form& form, std::string name)
    : formName_(form.name()), name_(std::move(name)), indices_(form.indices(name_)) {
    // The table runs up to the largest index, and gaps stay null. For indices {0, 2}, it has three
    // entries and entry 1 is null.
    if (!indices_.empty()) byIndex_.resize(static_cast<std::size_t>(indices_.back()) + 1, nullptr);
    for (int i : indices_) byIndex_[static_cast<std::size_t>(i)] = &form(name_, i);
}

// A negative index, an index past the end or a gap throws ControlNotFound.
Control& ControlArray::operator[](int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < byIndex_.size() && byIndex_[static_cast<std::size_t>(index)])
        return *byIndex_[static_cast<std::size_t>(index)];
    throw ControlNotFound(formName_ + "." + MakeKey(name_, index));
}

}  // namespace fw
