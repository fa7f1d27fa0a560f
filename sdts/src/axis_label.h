// axis_label.h: the labels of the X and Y subfields of SADR and DMSA.
#ifndef KELVADOR_SDTS_AXIS_LABEL_H
#define KELVADOR_SDTS_AXIS_LABEL_H

#include <string>

namespace kelvador::sdts::detail {

// Transfers describe the pair as X!Y, whose labels come out as "X" and "Y";
// the form *X!Y gives "!X" and "!Y". Both name the axis.
inline bool is_axis_label(const std::string& label, char axis) {
  return (label.size() == 1 && label[0] == axis) || (label.size() == 2 && label[0] == '!' && label[1] == axis);
}

}  // namespace kelvador::sdts::detail

#endif
