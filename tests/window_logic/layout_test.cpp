// The main window's two layouts, the size of a window's interior and the data lines' colours.
#include "window_logic/layout.h"

#include <map>

#include "window_logic_fixture.h"

namespace fw::window_logic {
namespace {

using LayoutTest = test::ChromeTest;

struct Rect {
    int left, top, right, bottom;
    bool inside(const Rect& o) const {
        return left >= o.left && top >= o.top && right <= o.right && bottom <= o.bottom;
    }
    bool meets(const Rect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};
Rect RectOf(const Control& c) {
    return {c.left, c.top, c.left + c.width, c.top + c.height};
}

// What the pilot sees must be whole: every shown control of the window lies in the interior or
// wholly outside it, the shown ones do not cover each other, and every control of a frame lies in it.
// Frames keep their children in full-layout coordinates, so children are checked against the
// frame's design place.
void ExpectHonestLayout(const Form& f, const std::map<std::string, Rect>& designFrames) {
    const Rect interior{0, 0, f.scaleWidth, f.scaleHeight};
    std::vector<const Control*> shown;
    for (const auto& c : f.controls()) {
        if (!c->visible || c->type == ControlType::Menu || (c->width == 0 && c->height == 0)) continue;
        if (c->container == f.name()) {
            const Rect r = RectOf(*c);
            EXPECT_TRUE(r.inside(interior) || !r.meets(interior)) << c->key();
            if (r.meets(interior)) shown.push_back(c.get());
        } else if (auto frame = designFrames.find(c->container); frame != designFrames.end()) {
            EXPECT_TRUE(RectOf(*c).inside(frame->second)) << c->key() << " in " << c->container;
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(RectOf(*shown[i]).meets(RectOf(*shown[j]))) << shown[i]->key() << " / " << shown[j]->key();
}

std::map<std::string, Rect> Frames(const Form& f) {
    std::map<std::string, Rect> out;
    for (const auto& c : f.controls())
        if (c->type == ControlType::Frame) out[c->name] = RectOf(*c);
    return out;
}

TEST_F(LayoutTest, SizeKeepsTheWindowsBorder) {
    struct Case {
        int borderX, borderY;  // pixels around the interior, caption included
        int wantW, wantH;
        int outerW, outerH;  // pixels
    } cases[] = {{8, 28, 420, 420, 428, 448}, {0, 0, 370, 289, 370, 289}, {8, 47, 182, 212, 190, 259}};
    for (const auto& c : cases) {
        Form w("frmTest");
        w.scaleWidth = 300;
        w.scaleHeight = 200;
        w.width = (300 + c.borderX) * 15;
        w.height = (200 + c.borderY) * 15;
        Size(app, w, c.wantW, c.wantH);
        EXPECT_EQ(w.width, c.outerW * 15);
        EXPECT_EQ(w.height, c.outerH * 15);
        EXPECT_EQ(w.scaleWidth, c.wantW);
        EXPECT_EQ(w.scaleHeight, c.wantH);
    }
}

TEST_F(LayoutTest, TheCompactLayoutKeepsTheDataPanelAndTwoClicksRestoreTheFullOne) {
    const auto design = Frames(f);
    ExpectHonestLayout(f, design);
    const Control& data = f("frameCurrData");
    EXPECT_EQ(data.top, f("frameOptions").top);
    EXPECT_EQ(data.height, kCurrDataHeight);
    const int outerW = f.width, outerH = f.height;
    Monitoring(true);

    f.click("cmdResizeForm");
    const Control& arrow = f("cmdResizeForm");
    EXPECT_EQ(arrow.tag, "Right");
    EXPECT_EQ(arrow.text, f("cmdArrowRight").text);
    EXPECT_FALSE(f("framePilotInfo").visible);
    EXPECT_FALSE(f("frameStartStop").visible);
    EXPECT_EQ(data.left, 0);
    EXPECT_EQ(data.top, arrow.top + arrow.height);
    EXPECT_EQ(f.scaleWidth, data.width);
    EXPECT_EQ(f.scaleHeight, data.top + kCurrDataHeight);
    EXPECT_TRUE(f("frameSigns").visible);
    for (const char* twin : {"cmdStart2", "cmdStop2", "cmdSysTray2"}) EXPECT_TRUE(f(twin).visible) << twin;
    EXPECT_FALSE(f("cmdStart2").enabled);
    EXPECT_TRUE(f("cmdStop2").enabled);
    EXPECT_EQ(Clicks(), 0);  // the layout switch itself makes no sound
    ExpectHonestLayout(f, design);

    f("framePilotInfo").left = 77;  // restored from the saved place, whatever happened meanwhile
    f.click("cmdResizeForm");
    EXPECT_EQ(arrow.tag, "Left");
    EXPECT_EQ(arrow.text, f("cmdArrowLeft").text);
    EXPECT_EQ(f.scaleWidth, 370);
    EXPECT_EQ(f.scaleHeight, 289);
    EXPECT_EQ(f.width, outerW);
    EXPECT_EQ(f.height, outerH);
    for (const auto& [name, place] : design) {
        if (name == "frameSigns") continue;
        EXPECT_EQ(f(name).left, place.left) << name;
        EXPECT_EQ(f(name).top, place.top) << name;
        EXPECT_EQ(f(name).visible, name != "frameOptions") << name;  // flight type hidden while monitoring
    }
    for (const char* hidden : {"frameSigns", "cmdStart2", "cmdStop2", "cmdSysTray2"}) EXPECT_FALSE(f(hidden).visible);
    Monitoring(false);
    ExpectHonestLayout(f, design);
}

TEST_F(LayoutTest, ADataLineSwitchesBetweenGreenAndWhite) {
    struct Case {
        Colour before;
        Colour after;
        const char* tag;
    } cases[] = {{colours::White, colours::Green, "&H0000FF00&"},
                 {colours::Green, colours::White, "&HFFFFFF"},
                 {colours::Red, colours::White, "&HFFFFFF"}};  // the cycle's attention colour
    for (const auto& c : cases) {
        Control& line = f("lblfd", 3);
        line.foreColor = c.before;
        f.click("lblFD_switch", 3);
        EXPECT_EQ(line.foreColor, c.after);
        EXPECT_EQ(line.tag, c.tag);
    }
    EXPECT_EQ(Clicks(), 3);
    EXPECT_EQ(f("lblFD_switch", 8).toolTip, "click to switch color for Flight Plan");
    EXPECT_EQ(f("lblfd", 5).text, "Pause:");
}

}  // namespace
}  // namespace fw::window_logic
