/*
 * Runs one search from arguments to exit status. The settings choose the list and the character
 * tables; the letters and the reader share those tables, and the candidates collected from the
 * reader feed the search. Each step uses what earlier ones filled, so their order matters.
 */
#include "trumo_main.h"

#include <optional>

#include "char_tables.h"
#include "command_line.h"
#include "letters.h"
#include "list_location.h"
#include "platform/platform.h"
#include "progress.h"
#include "search.h"
#include "word_reader.h"
#include "writer.h"

namespace wordgames::trumo {

using wordgames::Writer;

namespace {

int run_trumo(int argc, char** argv, wordgames::Env& env, Writer& out) {
  TrumoSettings s;
  parse_command_line(argc, argv, s, out);
  // Argument 0 is the program's name, so index 0 can stand for no letters given.
  if (s.letters_index == 0) wordgames::fail(out, "Error: missing letters.\n");
  wordlist::ListFile list = wordlist::open_word_list(s.list_path, argv[0], env);
  // Digits::letters gives '7' both CLS_LETTER and CLS_DIGIT, so it counts as a letter of a word.
  wordlist::CharTables tables = wordlist::initial_tables(wordlist::Digits::letters);
  tables.base_letters = s.ignore_accents;
  LetterSet letters{};
  prepare_letters(argv[s.letters_index], tables, s, letters, out);
  wordlist::WordReader reader(list.fd(), {tables, {s.min_len, s.max_len}, {}}, env);
  CandidateTables candidates;
  collect_candidates(reader, s, letters, candidates, env, out);
  SearchSpace space(env);
  // The progress line, where standard error is a terminal; the writer
  // wipes it before it writes where the line stands, and it is wiped when
  // the search ends.
  std::optional<Progress> progress;
  if (is_terminal(env.err)) {
    progress.emplace(env.err, wordgames::write_some, steady_milliseconds);
    progress->output_on_terminal = is_terminal(env.out);
    progress->wipe_before(out);
  }
  // The progress pointer is null when standard error is no terminal.
  SetSearch search{s, letters, candidates, space, out, progress ? &*progress : nullptr};
  prepare_search(search, env);
  search_sets(search);
  return 0;
}

}  // namespace

int trumo_main(int argc, char** argv, wordgames::Env& env) {
  // Declared outside the run, so the writer outlives run_trumo's locals.
  Writer out(env.out, env.err, env.write);
  return wordgames::run_to_end(out, [&] { return run_trumo(argc, argv, env, out); });
}

}  // namespace wordgames::trumo
