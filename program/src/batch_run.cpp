/*
 * Carries a batch from its arguments to its exit code. The words are parsed, each source gets its
 * name, and clashing names or an unusable output folder refuse the whole batch before a worker
 * starts. After that supervise_batch() runs the conversions and writes each result into the same
 * vector of sources, from which the summary and the exit code are then taken.
 */
#include "batch_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/exit_codes.h"
#include "batch_command.h"
#include "batch_names.h"
#include "batch_progress.h"
#include "batch_supervision.h"
#include "joined_words.h"
#include "one_line_text.h"
#include "platform/processors.h"

namespace kelvador::program {

namespace {

int refuse(std::FILE* errors, const std::string& reason) {
  std::fprintf(errors, "kelvador: %s\n", reason.c_str());
  return base::exit_failure;
}

std::vector<BatchSource> named_sources(const std::vector<std::string>& given) {
  std::vector<BatchSource> sources;
  sources.reserve(given.size());
  for (const std::string& source : given) {
    BatchSource entry;
    entry.source = source;
    std::string why;
    // A source without a name stays in the list with its reason, so it fails alone later and the
    // others still run.
    if (!batch_name(source, entry.name, why)) entry.name_problem = why;
    sources.push_back(std::move(entry));
  }
  return sources;
}

// Sources whose DEMs would share a name (letters' case aside, as the
// folder may ignore it): one line for each such name, none when all differ.
std::string shared_names(const std::vector<BatchSource>& sources) {
  // The pointers lead into sources, which must not change while the map is in use. Nameless
  // sources are left out, as they make no DEM that could clash. Foo.tar and foo.zip give the names
  // Foo and foo, which meet under the key foo.
  std::map<std::string, std::vector<const BatchSource*>> by_name;
  for (const BatchSource& source : sources)
    if (source.name_problem.empty()) by_name[name_key(source.name)].push_back(&source);
  std::string text;
  for (const auto& [key, same] : by_name) {
    if (same.size() < 2) continue;
    std::vector<std::string> given;
    given.reserve(same.size());
    for (const BatchSource* source : same) given.push_back(escaped_controls(source->source));
    text += "kelvador: " + joined(given, "and") + " would be converted to one DEM, " +
            escaped_controls(same.front()->name) + ".dem\n";
  }
  return text;
}

// The output folder: made when missing (one level); false with the
// reason when it is no folder or cannot be made.
bool output_folder_ready(const std::string& outdir, std::string& reason) {
  struct stat file {};
  if (::stat(outdir.c_str(), &file) == 0) {
    if (S_ISDIR(file.st_mode)) return true;
    reason = "the output folder " + escaped_controls(outdir) + " is not a folder";
    return false;
  }
  // Only a missing path is made; for another stat error mkdir is not tried, so the errno told
  // below is that of the call that failed last.
  if (errno == ENOENT && ::mkdir(outdir.c_str(), 0777) == 0) return true;
  reason = "cannot make the output folder " + escaped_controls(outdir) + ": " + std::strerror(errno);
  return false;
}

unsigned jobs_for(const BatchCommand& command) {
  // 0 jobs stands for no number given, and the usable processors decide. More jobs than sources
  // would have nothing to do: 8 jobs for 3 sources become 3. The smaller value is taken as size_t,
  // so a large count of sources is not cut before it is compared.
  const unsigned jobs = command.jobs != 0 ? command.jobs : platform::usable_processors();
  return static_cast<unsigned>(std::min<std::size_t>(jobs, command.sources.size()));
}

}  // namespace

bool is_batch(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments.front() == "--batch";
}

int batch_run(const std::vector<std::string>& arguments, std::FILE* errors) {
  BatchCommand command;
  std::string reason;
  // Skips the word --batch, so arguments must not be empty; is_batch() returning true ensures
  // that.
  if (!parse_batch_command(std::vector<std::string>(arguments.begin() + 1, arguments.end()), command, reason))
    return refuse(errors, reason);
  std::vector<BatchSource> sources = named_sources(command.sources);
  // Checked before the folder is made, so a batch refused for its names leaves no new folder
  // behind.
  if (const std::string shared = shared_names(sources); !shared.empty()) {
    std::fputs(shared.c_str(), errors);
    return refuse(errors, "the sources above share a name, so their DEMs and logs would overwrite each other; "
                          "convert them in batches of their own, to other folders");
  }
  if (!output_folder_ready(command.outdir, reason)) return refuse(errors, reason);
  std::error_code no_path;
  // Each worker changes into its own working folder, where a relative output path would lead
  // elsewhere. The folder as the user named it stays in the plan for messages.
  const std::string outdir = std::filesystem::absolute(command.outdir, no_path).string();
  if (no_path) return refuse(errors, "cannot make the output folder's path absolute: " + no_path.message());
  const BatchPlan plan{command.outdir, outdir, command.record_end, jobs_for(command)};
  BatchProgress progress(errors, ::isatty(::fileno(errors)) == 1, sources.size(), plan.jobs);
  // Does not return when a signal ends the batch, so the summary below is written only after every
  // source has ended.
  supervise_batch(plan, sources, progress);
  progress.summary(sources);
  // A source that failed for want of a name counts here too, so one such source is enough for the
  // failure code.
  const bool all = std::all_of(sources.begin(), sources.end(),
                               [](const BatchSource& s) { return s.state == BatchSource::State::converted; });
  return all ? base::exit_success : base::exit_failure;
}

}  // namespace kelvador::program
