/*
 * A click ticks only an unticked box; every other state becomes unticked.
 */
#include "main_window/ClickTogglesCheckBox.h"

void ClickTogglesCheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}
