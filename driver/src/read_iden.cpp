/*
 * Keeps the title, data id and date of the transfer, each copied with its own length constant. A
 * repeated subfield replaces the earlier value, and an absent one leaves info as it was.
 */
#include "module_readers.h"

#include "text_values.h"
#include "reader_texts.h"

ReadOutcome read_iden(Conversion& run) {
  TransferInfo& info = run.info;
  ReaderSteps steps;
  steps.keep_subfield = [&info](const ReaderWorkArea& work) {
    if (work.subfield_tag != "IDEN") return;
    if (work.subfield_label == "TITL") info.title = text_copy(work.subfield_value, title_length);
    if (work.subfield_label == "DAID") info.data_id = text_copy(work.subfield_value, data_id_length);
    if (work.subfield_label == "DCDT") info.date = text_copy(work.subfield_value, date_length);
  };
  return run_reading_loop(run, module_path(run, "IDEN.DDF"),
                          plain_reader_texts("\nERROR READING DATA RECORD SUBFIELD (IDEN MODULE)"), steps);
}
