/*
 * Checks the form's control model. Setting a value from code runs the click handler only on a
 * change, and a click toggles a check box. Option buttons sharing a name and container are
 * exclusive, and each handler receives the index of its control. ControlArray handles and Control
 * references reach the same controls and handlers as names do, and a missing index throws
 * ControlNotFound naming the form, control and index.
 */
#include "common/controls.h"

#include <gtest/gtest.h>

using fw::ControlType;
using fw::Form;

TEST(Form, SettingAValueFromCodeRunsTheClickHandlerOnlyOnChange) {
    Form f("frmTest");
    f.add("chkSounds", ControlType::CheckBox);
    int clicks = 0;
    f.on("chkSounds_Click", [&](int) { ++clicks; });
    f.setValue("chkSounds", 1);
    // Setting the same value again is no change, so the handler does not run a second time.
    f.setValue("chkSounds", 1);
    EXPECT_EQ(clicks, 1);
    // A click flips the box from 1 to 0 and always runs the handler.
    f.click("chkSounds");
    EXPECT_EQ(f("chkSounds").value, 0);
    EXPECT_EQ(clicks, 2);
}

TEST(Form, OptionsAreExclusiveWithinTheirContainer) {
    Form f("frmTest");
    for (int i = 0; i < 3; ++i) f.add("optA", ControlType::OptionButton, i, "frameA");
    // optB lives in another container, so choosing within frameA leaves it at 1.
    f.add("optB", ControlType::OptionButton, -1, "frameB").value = 1;
    std::vector<int> clicked;
    f.on("optA_Click", [&](int i) { clicked.push_back(i); });
    f.setValue("optA", 0, 1);
    f.click("optA", 2);
    EXPECT_EQ(f("optA", 0).value, 0);
    EXPECT_EQ(f("optA", 2).value, 1);
    EXPECT_EQ(f("optB").value, 1);
    EXPECT_EQ(clicked, (std::vector<int>{0, 2}));
    EXPECT_EQ(f.indices("optA"), (std::vector<int>{0, 1, 2}));
    // Only indices 0 to 2 were added.
    EXPECT_THROW(f("optA", 7), fw::ControlNotFound);
}

TEST(Form, HandlesReachTheSameControlsAndHandlersAsTheirNames) {
    Form f("frmTest");
    for (int i = 0; i < 3; ++i) f.add("optA", ControlType::OptionButton, i, "frameA");
    const fw::ControlArray optA(f, "optA");
    std::vector<int> clicked;
    f.on(optA, "Click", [&](int i) { clicked.push_back(i); });
    f.setValue(optA[1], 1);
    f.click(optA[2]);
    EXPECT_EQ(&optA[0], &f("optA", 0));
    EXPECT_EQ(optA.indices(), f.indices("optA"));
    EXPECT_FALSE(optA[1].checked());
    EXPECT_TRUE(optA[2].checked());
    EXPECT_EQ(clicked, (std::vector<int>{1, 2}));
    fw::Control& button = f.add("cmdGo", ControlType::Button);
    int goes = 0;
    f.on(button, "Click", [&](int) { ++goes; });
    f.click("cmdGo");  // the front end clicks by name
    EXPECT_EQ(goes, 1);
    // -1 means no index, so the message has no parentheses; 3 gives "Control not found:
    // frmTest.optA(3)".
    for (int missing : {-1, 3, 7}) {
        try {
            optA[missing];
            ADD_FAILURE() << missing;
        } catch (const fw::ControlNotFound& e) {
            EXPECT_EQ(std::string(e.what()), "Control not found: frmTest.optA" +
                                                 (missing < 0 ? std::string() : "(" + std::to_string(missing) + ")"));
        }
    }
}
