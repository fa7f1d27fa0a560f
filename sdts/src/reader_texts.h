// reader_texts.h: the error texts shared by the seven module readers.
#ifndef KELVADOR_SDTS_READER_TEXTS_H
#define KELVADOR_SDTS_READER_TEXTS_H

#include <string_view>

#include "reading_loop.h"

namespace kelvador::sdts::detail {

// The texts of read_iden, read_ddom, read_iref, read_xref and read_rsdf;
// only the subfield read failure differs between them.
ReaderTexts plain_reader_texts(std::string_view read_failure);

// The texts of read_spdm and read_ldef, whose errors also go into the DEM
// file; only the open failure differs between them.
ReaderTexts dem_reporting_reader_texts(std::string_view open_failure);

}  // namespace kelvador::sdts::detail

#endif
