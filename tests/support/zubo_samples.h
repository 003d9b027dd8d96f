// Sample input of zubo's tests and what it gives: fifty numbered items of
// six characters, which a screen of 40 columns by 6 rows shows as four
// columns of 5 rows a page, with prompts at 20 and 40 of 50.
#pragma once

#include <string>

// "item01\nitem02\n..." up to count.
inline std::string numbered_items(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += (n < 10 ? "item0" : "item") + std::to_string(n) + "\n";
  return text;
}

inline const std::string FIFTY_PAGE_1 =
    "item01   item06   item11   item16\n"
    "item02   item07   item12   item17\n"
    "item03   item08   item13   item18\n"
    "item04   item09   item14   item19\n"
    "item05   item10   item15   item20\n";
inline const std::string FIFTY_PAGE_2 =
    "item21   item26   item31   item36\n"
    "item22   item27   item32   item37\n"
    "item23   item28   item33   item38\n"
    "item24   item29   item34   item39\n"
    "item25   item30   item35   item40\n";
inline const std::string FIFTY_PAGE_3 =
    "item41   item44   item47   item49\n"
    "item42   item45   item48   item50\n"
    "item43   item46\n";

inline const std::string FIFTY_PROMPT_1 = "[20/50] Press any key to continue...";
inline const std::string FIFTY_PROMPT_2 = "[40/50] Press any key to continue...";
