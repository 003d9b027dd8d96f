#include "run.h"

#include <cstring>

#include "char_class.h"
#include "command_line.h"
#include "difference.h"
#include "fail.h"
#include "list_location.h"
#include "output.h"
#include "search.h"

// One run's state; large, so it is not on the stack.
static PexaRun the_run;

// The item as the letter it requires, or 0 when it is no literal letter.
static unsigned char literal_item(unsigned char item) { return is_literal_letter(item) ? item : 0; }

// The letters every word a normal search prints begins and ends with, when
// the pattern fixes them: literal first and last items of the positional
// part. 0 for none. The reader may then pass over other lines unread.
static void set_required_letters(PexaRun& run) {
  const Pattern& pat = run.pattern;
  run.list.first_letter = run.list.last_letter = 0;
  if (run.settings.invert || run.settings.diff_count != 0) return;
  if (pat.comp_len[0] > 0) run.list.first_letter = literal_item(pat.comp_start[0][0]);
  int last = pat.star_count;  // without a star the prefix is the whole word
  if (pat.comp_len[last] > 0 && (last > 0 || pat.comp_len[0] == pat.positional_len))
    run.list.last_letter = literal_item(pat.comp_start[last][pat.comp_len[last] - 1]);
}

void pexa_main(int argc, char** argv) {
  PexaRun& run = the_run;
  run.settings = PexaSettings{};
  run.pattern = Pattern{};
  run.bindings = DigitBindings{};
  // Outside the pattern's span the counts must be 0 from the first word on.
  std::memset(run.work_counts, 0, sizeof run.work_counts);
  // What a run in this process that ended early left behind.
  release_held(run.held);
  if (run.list.stream != nullptr && run.list.stream != stdin) close_word_list(run.list);
  program_name = "pexa";
  init_char_tables(ClassTable::pexa);

  PexaSettings& s = run.settings;
  parse_command_line(argc, argv, s);
  if (s.pattern_arg == 0 && (!s.range_given || s.diff_count != 0)) fail("Error: missing pattern.\n");
  open_word_list(run.list, s.list_path, argv[0]);
  if (!s.fold_case)
    for (int c = 0; c < 256; ++c) fold_map[c] = static_cast<unsigned char>(c);
  if (s.dot_digit_letters) {
    char_class[static_cast<unsigned char>('.')] |= CLS_LETTER;
    for (int c = '0'; c <= '9'; ++c)
      char_class[c] = static_cast<unsigned char>((char_class[c] | CLS_LETTER) & ~CLS_DIGIT);
  }
  if (s.pattern_arg != 0) compile_pattern(argv[s.pattern_arg], s, run.pattern);
  set_required_letters(run);
  if (s.diff_count != 0) {
    difference_search(s, run.pattern, run.work_counts, run.list);
  } else {
    search_words(run);
    flush_sorted(s, run.held);
  }
  close_word_list(run.list);
  end_run(0);
}
