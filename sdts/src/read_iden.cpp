/*
 * Copies the title, identifier and date out of the IDEN field as they pass, with a length limit
 * for each. A repeated subfield overwrites the earlier value, and what was kept before a read
 * failure stays in info.
 */
#include "readers.h"

#include "fixed_texts.h"
#include "reader_texts.h"
#include "text_values.h"

namespace kelvador::sdts::detail {

ReadOutcome read_iden(ReaderContext& context, TransferInfo& info) {
  ReaderSteps steps;
  steps.keep_subfield = [&info](const ReaderWorkArea& work) {
    if (work.subfield_tag != "IDEN") return;
    if (work.subfield_label == "TITL") info.dem.title = text_copy(work.subfield_value, title_length);
    if (work.subfield_label == "DAID") info.data_id = text_copy(work.subfield_value, data_id_length);
    if (work.subfield_label == "DCDT") info.date = text_copy(work.subfield_value, date_length);
  };
  return run_reading_loop(context, context.module_name("IDEN.DDF"), plain_reader_texts(texts::iden_read_failure),
                          steps);
}

}  // namespace kelvador::sdts::detail
