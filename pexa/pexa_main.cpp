#include "pexa_main.h"

#include "char_tables.h"
#include "command_line.h"
#include "difference.h"
#include "list_location.h"
#include "pattern.h"
#include "results.h"
#include "search.h"
#include "word_reader.h"
#include "writer.h"

namespace wordgames::pexa {

using wordgames::Writer;

namespace {

// The tables as the options make them: -c compares case as it is, -a
// letters by their base letters, -p makes the full stop and the digits
// letters.
wordlist::CharTables tables_for(const PexaSettings& s) {
  wordlist::CharTables tables = wordlist::initial_tables(wordlist::Digits::not_letters);
  if (!s.fold_case) tables.keep_case();
  tables.base_letters = s.ignore_accents;
  if (s.dot_digit_letters) {
    tables.char_class[static_cast<unsigned char>('.')] |= wordlist::CLS_LETTER;
    // A digit gives up its digit class as it gains the letter class, so it never carries both.
    for (int c = '0'; c <= '9'; ++c)
      tables.char_class[c] =
          static_cast<unsigned char>((tables.char_class[c] | wordlist::CLS_LETTER) & ~wordlist::CLS_DIGIT);
  }
  return tables;
}

int run_pexa(int argc, char** argv, wordgames::Env& env, Writer& out) {
  PexaSettings parsed;
  parse_command_line(argc, argv, parsed, out);
  // The settings stay as the command line left them; what the pattern
  // narrows is the pattern's.
  const PexaSettings& s = parsed;
  if (s.pattern_arg == 0 && (!s.range_given || s.diff_count != 0)) wordgames::fail(out, "Error: missing pattern.\n");
  wordlist::ListFile list = wordlist::open_word_list(s.list_path, argv[0], env);
  const Pattern pat = compile_pattern(s.pattern_arg != 0 ? argv[s.pattern_arg] : nullptr, s, tables_for(s), out);
  wordlist::WordReader reader(list.fd(), pat.reading(), env);
  Results results(s, pat.read_window, env, out);
  Search search{s, pat, reader, results, {}, {}, env.legacy_bytes};
  if (pat.diff_count != 0) {
    difference_search(search);
  } else {
    search_words(search);
    results.flush_sorted();
  }
  return 0;
}

}  // namespace

int pexa_main(int argc, char** argv, wordgames::Env& env) {
  Writer out(env.out, env.err, env.write);
  return wordgames::run_to_end(out, [&] { return run_pexa(argc, argv, env, out); });
}

}  // namespace wordgames::pexa
