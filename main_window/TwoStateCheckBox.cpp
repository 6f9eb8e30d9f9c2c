#include "main_window/TwoStateCheckBox.h"

void Caixa_Dois_Estados::nextCheckState()
{
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}
