#include "readers.h"

#include "base/decimal_integer.h"
#include "fixed_texts.h"
#include "reader_texts.h"

namespace kelvador::sdts::detail {

ReadOutcome read_ldef(ReaderContext& context, TransferInfo& info) {
  ReaderSteps steps;
  steps.keep_subfield = [&info](const ReaderWorkArea& work) {
    if (work.subfield_tag != "LDEF") return;
    if (work.subfield_label == "NROW") info.dem.total_rows = base::decimal_int32(work.subfield_value);
    if (work.subfield_label == "NCOL") info.dem.total_columns = base::decimal_int32(work.subfield_value);
  };
  return run_reading_loop(context, context.module_name("LDEF.DDF"),
                          dem_reporting_reader_texts(texts::ldef_open_failure), steps);
}

}  // namespace kelvador::sdts::detail
