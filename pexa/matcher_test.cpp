// The positional and letter-set tests through whole runs on small lists:
// which words pass, and what each test leaves to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "helpers.h"
#include "pexa_main.h"

using namespace wordgames::pexa;

namespace {

Captured run_pexa(const std::vector<std::string>& args, const std::string& list, wordgames::Env env = {}) {
  return run_entry_on_list(pexa_main, "pexa", list, args, env);
}

struct Case {
  std::vector<std::string> args;
  std::string list;
  std::vector<std::string> expect;
};

void PrintTo(const Case& c, std::ostream* os) {
  for (const std::string& a : c.args) *os << ascii_shown(a) << ' ';
}

class Selects : public ::testing::TestWithParam<Case> {};

TEST_P(Selects, ExactlyTheseWords) {
  const Case& c = GetParam();
  Captured run = run_pexa(c.args, c.list);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(lines_of(run.out), c.expect);
}

using L = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Positional, Selects,
    ::testing::Values(
        Case{{"w..d..s"}, "waddles\nwanders\nwad\nwedding\nwindows\nwordless\n", L{"waddles", "wanders", "windows"}},
        Case{{"*112233*"}, "bookkeeper\naabbcc\naaaaaa\nxaabbaay\n", L{"bookkeeper", "aabbcc"}},
        Case{{"-d", "*112233*"}, "bookkeeper\naabbcc\naaaaaa\nabcdef\n", L{"bookkeeper", "aabbcc", "aaaaaa"}},
        Case{{"1*1"}, "abca\nabcd\naa\n", L{"abca", "aa"}}, Case{{"1*2"}, "abca\nabcd\naa\n", L{"abcd"}},
        Case{{"-d", "1*2"}, "abca\nabcd\naa\na\n", L{"abca", "abcd", "aa"}},
        Case{{"1a"}, "aa\nba\nab\n", L{"aa", "ba"}},
        // The suffix binds the digit before the middle looks for it.
        Case{{"*1*1"}, "abcb\n", L{"abcb"}}, Case{{"*1*1*"}, "abcb\nabca\n", L{"abca"}},
        // A middle component passed over at places its first item rules out:
        // a set, and a digit the prefix bound.
        Case{{"*[xy]?[xy]*"}, "axbya\naxbza\nxyx\nyy\n", L{"axbya", "xyx"}},
        Case{{"1*1*1"}, "abaca\nabcda\naaa\nabcab\n", L{"abaca", "aaa"}},
        // A failed try leaves the letters as they were.
        Case{{"*aab*"}, "aaab\naabx\nabab\n", L{"aaab", "aabx"}}, Case{{"*b*?"}, "ab\nabc\n", L{"abc"}},
        Case{{"pre*in*end"}, "preinend\nprerinsend\nprend\npreendin\n", L{"preinend", "prerinsend"}},
        Case{{"*[st]"}, "cats\ncat\ndogs\nsaw\n", L{"cats", "cat", "dogs"}},
        Case{{"[!c]at"}, "cat\nbat\nhat\nat\n", L{"bat", "hat"}}, Case{{"-p", "r2d2"}, "r2d2\nrd\nr3d3\n", L{"r2d2"}},
        Case{{"-p", "1*"}, "1st\nfirst\n", L{"1st"}}, Case{{"-c", "Abc"}, "abc\nAbc\nABC\n", L{"Abc"}},
        Case{{"ABC"}, "abc\nAbc\nxyz\n", L{"abc", "Abc"}},
        // Punctuation in a pattern is a letter in every word.
        Case{{"don't"}, "don't\ndont\ndon-t\n", L{"don't"}},
        Case{{"ice-*"}, "ice-cream\nicecream\nice-\n", L{"ice-cream"}},
        Case{{"4", "-"}, "a-b-\nab-cd\nabcd\n", L{"ab-cd", "abcd"}},
        Case{{"1231234"}, "abcabcd\nabcabca\nabcabcx\naaaaaaa\nabcabdx\n", L{"abcabcd", "abcabcx"}},
        Case{{"super*"}, "super\nsupper\nsuperb\nsupe\n", L{"super", "superb"}},
        Case{{"*work*"}, "work\nhomework\nworkshop\nwrok\n", L{"work", "homework", "workshop"}},
        Case{{"w?ee?"}, "wheel\nweeds\nwheat\nwee\n", L{"wheel"}},
        Case{{"7"}, "abcdefg\nabcdef\nabc'defg\n", L{"abcdefg", "abc'defg"}},
        // A '?' stays a blank where a set made it a letter.
        Case{{"?[?]?"}, "x??\nx?a\nxa?\n", L{"x??", "x?a"}},
        // A digit a set made a letter still binds afresh in every word.
        Case{{"[/-w]1"}, "ad\nbe\ncc\nxa\nzz\ndd\n", L{"ad", "be", "cc", "dd"}},
        Case{{"[0-z]1*1"}, "abca\nabcb\nxcdc\nabcd\n", L{"abcb", "xcdc"}}));

INSTANTIATE_TEST_SUITE_P(
    LetterSet, Selects,
    ::testing::Values(Case{{";abcd*"}, "abcd\nbadcab\nabc\nxdcba\n", L{"abcd", "badcab", "xdcba"}},
                      Case{{";/abcd*"}, "xya\nxyz\nb\n", L{"xya", "b"}},
                      Case{{"..;abcd"}, "ab\nba\naa\nax\nabc\n", L{"ab", "ba"}},
                      Case{{"2", ";abcd"}, "ab\nba\naa\nax\nabc\n", L{"ab", "ba"}},
                      Case{{";ab/cd"}, "a\nab\ndcb\nabcd\nabcc\nabcde\n", L{"ab", "dcb", "abcd"}},
                      Case{{";abcd.."}, "abcdxy\nabcxyz\nabcd\n", L{"abcdxy"}},
                      Case{{"6", ";abc/d"}, "abcxyz\nabxyzw\naabbcc\nabcdef\n", L{"abcxyz", "aabbcc", "abcdef"}},
                      Case{{"6", ";2/abcd"}, "abxyzw\naaxyzw\naxyzwv\n", L{"abxyzw"}},
                      Case{{"6", ";abcd="}, "abcdxy\naabcdx\nabcdxa\n", L{"abcdxy"}},
                      Case{{"6", ";2=abcd"}, "abxyzw\nabcxyz\naaxyzw\naxyzwv\n", L{"abxyzw"}},
                      Case{{";4*aeiou"}, "aeio\naaaa\naeiou\nbaeiox\nrhythm\n", L{"aeio", "aaaa", "baeiox"}},
                      Case{{";qt*[!er]"}, "quit\nquiet\nqt\ntrq\n", L{"quit", "qt"}},
                      Case{{";aqt=z*[!er]"}, "aqtx\naqtz\naaqt\nqtz\nqtze\n", L{"aqtx", "qtz"}},
                      Case{{";[!xyz]"}, "abc\naxc\n", L{"abc"}},
                      Case{{";/retin??"}, "tire\nretinas\nretain\nx\n", L{"tire", "retinas", "retain", "x"}},
                      Case{{";abcde??"}, "abcdexy\nbadcexx\nabcdxyz\nabcde\n", L{"abcdexy", "badcexx"}},
                      Case{{";3/abcd*"}, "abxc\nabxx\nabcd\n", L{"abxc", "abcd"}},
                      Case{{"......r;owkni."}, "wonkier\nwonkies\nwinkor\n", L{"wonkier"}},
                      Case{{"7", "*r;owkni"}, "wonkier\nwinkerr\n", L{"wonkier"}},
                      Case{{"*band*;adeinos"}, "band\nbandies\nbanded\nbandx\n", L{"bandies", "banded"}},
                      Case{{"*a*e*i*o*u*;[!aeiou]"},
                           "facetious\nabstemious\naeiou\naeiouu\nuoiea\n",
                           L{"facetious", "abstemious", "aeiou"}},
                      // Letters a positional set consumed are not there for the letter set.
                      Case{{"[!a]?;b"}, "bb\nba\n", L{"bb"}},
                      // A must-not letter the set offers is allowed up to its count.
                      Case{{";ab=*"}, "abc\naab\nabb\ncd\n", L{"abc"}},
                      // Blanks are used before letters are passed over.
                      Case{{";ab?*"}, "abx\nab\n", L{"abx"}},
                      // A letter offered 256 times is still offered.
                      Case{{"5", ";" + std::string(256, 'a')}, "aaaaa\nbaaaa\n", L{"aaaaa"}},
                      // '=' forbids the letters written before it, not the brackets
                      // and the '!' of a must-not set written there.
                      Case{{"*!;[!x]o=*"}, "wow!!\nwox!!\nbob!\nboo!\n", L{"wow!!", "bob!"}},
                      Case{{"*!;o=*"}, "wow!!\nwox!!\nbob!\nboo!\n", L{"wow!!", "wox!!", "bob!"}},
                      // A word the positional part used up passes only a must-not set.
                      Case{{"*band*;[!x]"}, "band\nbandx\n", L{"band"}}));

// What a pattern's counts, separators and blanks make of the lengths and
// the letters a word may have, alone and after a range.
INSTANTIATE_TEST_SUITE_P(
    CountsAndRanges, Selects,
    ::testing::Values(Case{{"6", ";abcd"}, "abcdxy\nabcxyz\nabcd\nxxabcdx\n", L{"abcdxy"}},
                      Case{{";2=abcd"}, "ab\nba\naa\nabc\nax\n", L{"ab", "ba"}},
                      Case{{";2/abcd"}, "ab\nabc\nabcd\nabcx\na\n", L{"ab", "abc", "abcd"}},
                      Case{{";/abcd"}, "a\ndcb\nabcd\naa\nabcde\nx\n", L{"a", "dcb", "abcd"}},
                      // A count beyond the letters is cut to them; a count of 0 is none.
                      Case{{";5/abc"}, "cab\nab\nabcc\nabc\n", L{"cab", "abc"}},
                      Case{{";0/abc"}, "a\nca\nabc\nabca\nx\n", L{"a", "ca", "abc"}}, Case{{";3/"}, "a\nab\n", L{}},
                      // N* offers each letter N times, so N letters are asked for,
                      // never fewer, and a repeat counts again.
                      Case{{";3*e"}, "abacuses\nteepee\neerie\nlevee\ntee\n", L{"eerie", "levee"}},
                      Case{{";5*ab"}, "abacab\nabab\nbaaab\nbabbaba\nab\n", L{"abacab", "baaab"}},
                      Case{{";2*ab"}, "ab\nabc\naab\na\nbb\n", L{"ab", "abc", "bb"}}, Case{{";3*"}, "abc\nabcd\n", L{}},
                      Case{{"w*;2*e"}, "wee\nweed\nwe\nwheee\n", L{"wee", "weed"}},
                      // Digits with no separator after them are letters.
                      Case{{"-p", ";12ab"}, "ab12\nb2a1\nabab\nab1\n", L{"ab12", "b2a1"}},
                      Case{{";2/ab?"}, "ax\nxy\nabx\nxyz\naxy\nabxy\n", L{"ax", "abx"}},
                      Case{{"b*;ae=i*"}, "bean\nbait\nbat\nbee\nbeai\ntea\nb\n", L{"bean", "bait"}},
                      // A star's pattern widens a range that is too short for it.
                      Case{{"2", "pre*"}, "pre\npr\npres\nprep\n", L{"pre"}},
                      Case{{"0-5", "pre*"}, "pre\npress\npressed\nprep\n", L{"pre", "press", "prep"}},
                      Case{{"5-7", "*[st]"}, "cats\ncat\ndogs\nsaw\ngiants\nnests\n", L{"giants", "nests"}},
                      // In difference mode a hyphen is a position like any other.
                      Case{{"-5", "--", "-1"}, "ab\nxyz\n-1\n", L{"ab"}}));

INSTANTIATE_TEST_SUITE_P(
    Inverted, Selects,
    ::testing::Values(Case{{"!", "pre*"}, "a\npr\npre\nprefix\nother\n", L{"a", "pr", "other"}},
                      Case{{"!pre*"}, "a\npr\npre\nprefix\nother\n", L{"a", "pr", "other"}},
                      Case{{"!", "w..d..s"}, "waddles\nwaddler\nwad\nxaddlex\n", L{"waddler", "xaddlex"}},
                      // Printed only when every test fails.
                      Case{{"!", "pre*ing"}, "preview\nwalking\nworried\nsing\n", L{"worried", "sing"}},
                      Case{{"!", "5"}, "abcde\nabc\nxyzzy\n", L{"abcde", "xyzzy"}},
                      Case{{"!", ";abc"}, "abc\nbca\nxyz\n", L{"xyz"}},
                      Case{{"!", "3-", "*s"}, "ab\ncats\ncat\nas\n", L{"ab", "cat"}}));

INSTANTIATE_TEST_SUITE_P(
    Difference, Selects,
    ::testing::Values(Case{{"-1", "bear"},
                           "bear\nbeat\nbead\nbeer\ntear\nyear\nbare\nbears\n",
                           L{"beat", "bead", "beer", "tear", "year"}},
                      Case{{"-2", "bear"}, "bear\nbeat\nboot\nyeah\nbare\n", L{"yeah"}},
                      Case{{"-1", "bear;yt"}, "bear\nbeat\nbead\ntear\nyear\n", L{"beat", "tear", "year"}},
                      Case{{"-2", "bear;y"}, "yeah\nbeat\nyeat\nbyte\n", L{"yeah", "yeat"}},
                      Case{{"-1", "bear;."}, "beat\nbead\n", L{"beat", "bead"}},
                      Case{{"-1", "b?ar"}, "boat\nbeer\nbear\nboar\n", L{"boat", "beer"}},
                      Case{{"-5", "bear"}, "bear\nxyzw\nbxyz\n", L{"xyzw"}},
                      Case{{"-s", "-b", "!", "-1", "bear;yt"}, "year\nbeat\n", L{"year", "beat"}},
                      Case{{"-1", "5-7", "bear"}, "beat\nbeats\n", L{"beat"}},
                      Case{{"-1", "don't"}, "donut\ndonst\ndont\n", L{"donut", "donst"}},
                      Case{{"-c", "-1", "Bear"}, "Beat\nbeat\nbear\n", L{"Beat", "bear"}},
                      Case{{"-1", "Bear"}, "Beat\nbeat\nbear\n", L{"Beat", "beat"}}));

// Real words of French, German and Spanish lists (UTF-8), a few ASCII
// words, and a Latin-1 line that is no UTF-8.
const std::string words =
    "été\nfête\nfêté\ntête\nforêt\ngarçon\nnoël\nmaïs\nélève\ndéjà\n"
    "Straße\närgern\nBär\nBären\nMädchen\nüber\nÖl\nFuß\nFüße\n"
    "niño\naño\nmañana\ncorazón\nespañol\nárbol\nacción\npingüino\n"
    "bar\nBar\nfete\ntete\nstrafe\nnido\ncaf\xe9\n";

INSTANTIATE_TEST_SUITE_P(
    Unicode, Selects,
    ::testing::Values(
        // A character is one letter, whatever its bytes.
        Case{{"3"}, words, L{"été", "Bär", "Fuß", "año", "bar", "Bar"}}, Case{{"2"}, words, L{"Öl"}},
        Case{{"f?te"}, words, L{"fête", "fete"}}, Case{{"stra?e"}, words, L{"Straße", "strafe"}},
        Case{{"*ß*"}, words, L{"Straße", "Fuß", "Füße"}},
        // Case folds beyond ASCII, unless -c.
        Case{{"ÄRGERN"}, words, L{"ärgern"}}, Case{{"-c", "ÄRGERN"}, words, L{}}, Case{{"-c", "Ö?"}, words, L{"Öl"}},
        Case{{"-c", "ö?"}, words, L{}},
        // Accents ignored: letters compare by their base letters.
        Case{{"-a", "f?te"}, words, L{"fête", "fêté", "fete"}}, Case{{"-a", "ni?o"}, words, L{"niño", "nido"}},
        Case{{"-a", "*uß*"}, words, L{"Fuß", "Füße"}}, Case{{"-a", "tete"}, words, L{"tête", "tete"}},
        // The base letter of İ is I, which folds to i, unless -c.
        Case{{"-a", "istanbul"}, "İstanbul\nistanbul\nISTANBUL\n", L{"İstanbul", "istanbul", "ISTANBUL"}},
        Case{{"-a", "-c", "Istanbul"}, "İstanbul\nistanbul\nISTANBUL\n", L{"İstanbul"}},
        // Sets of code points.
        Case{{"[à-ü]*"}, words, L{"été", "élève", "ärgern", "über", "Öl", "árbol"}},
        Case{{"?[!a-z]*"}, words, L{"fête", "fêté", "tête", "déjà", "Bär", "Bären", "Mädchen", "Füße", "año"}},
        // Anagrams, digits and differences.
        Case{{";été"}, words, L{"été"}}, Case{{"-a", ";ete"}, words, L{"été"}},
        Case{{"-a", ";ete*"}, words, L{"été", "fête", "fêté", "tête", "fete", "tete"}},
        Case{{";ñ*"}, words, L{"niño", "año", "mañana", "español"}}, Case{{"1?1"}, words, L{"été"}},
        Case{{"-1", "bär"}, words, L{"bar", "Bar"}}, Case{{"-1", "bar;ä"}, words, L{"Bär"}},
        // A byte of no UTF-8 sequence is a letter of its own, as always.
        Case{{"caf?"}, words, L{"caf\xe9"}}, Case{{"*\xe9"}, words, L{"caf\xe9"}},
        Case{{"*é"}, words, L{"été", "fêté"}}));

}  // namespace
