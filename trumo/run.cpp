#include "run.h"

#include "char_class.h"
#include "command_line.h"
#include "fail.h"
#include "list_location.h"
#include "output.h"
#include "search.h"

// One run's state; large, so it is not on the stack.
static TrumoRun the_run;

// What an earlier run in this process left: every run keeps its candidates
// and the search's block to its end, and one that ended early may have left
// its list open.
static void release_earlier_run(TrumoRun& run) {
  release_candidates(run.tables);
  if (run.words != nullptr) candidate_free(run.words);
  run.words = nullptr;
  run.lists = nullptr;
  run.chain_size = 0;
  if (run.list.stream != nullptr && run.list.stream != stdin) close_word_list(run.list);
  run.list.stream = nullptr;
}

void trumo_main(int argc, char** argv) {
  TrumoRun& run = the_run;
  release_earlier_run(run);
  run.settings = TrumoSettings{};
  program_name = "trumo";
  init_char_tables(ClassTable::trumo);

  TrumoSettings& s = run.settings;
  if (parse_command_line(argc, argv, s) == 0) fail("Error: missing letters.\n");
  open_word_list(run.list, s.list_path, argv[0]);
  prepare_letters(argv[s.letters_index], s, run.letters);
  collect_candidates(run.list, s, run.letters, run.tables);
  prepare_search(run);
  search_sets(run);
  close_word_list(run.list);
  end_run(0);
}
