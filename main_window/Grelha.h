#pragma once

#include "platform/FlexGridView.h"

// A grid of the main window: a visible grid with a grid of its own.
class Grelha : public platform::FlexGridView
{
public:
    explicit Grelha(QWidget *parent) : platform::FlexGridView(nullptr, parent) {}
    platform::FlexGrid &dados() { return *grid(); }
    const platform::FlexGrid &dados() const { return *grid(); }
};
