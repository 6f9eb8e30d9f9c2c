/*
 * A click flips between checked and unchecked; a partial state becomes unchecked.
 */
#include "main_window/TwoStateCheckBox.h"

void TwoStateCheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}
