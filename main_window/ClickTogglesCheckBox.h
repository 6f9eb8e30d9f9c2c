#pragma once

#include <QCheckBox>

// A check box whose third, dimmed state is set only from code (a stored
// value of 2): a user's click ticks an unticked box and unticks any other,
// so a click can never leave the box in a state that disables the feature.
class ClickTogglesCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override;
};
