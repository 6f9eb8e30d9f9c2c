#pragma once

#include <QString>

namespace control_tests {

// Writes a sheet of the looks of each control into `folder` as PNG files
// (q_shape_looks, q_image_states, isbutton_styles, ...), scaled up so single
// pixels can be seen. Returns false when a file could not be written.
bool writeLookSheets(const QString &folder);

} // namespace control_tests
