// Whole pexa runs in the test's own process, on a word list given as text.
#pragma once
#include <string>
#include <vector>

#include "capture.h"
#include "lines.h"

// Runs pexa with "-f LIST" and then `args`, where LIST holds `list`, in
// `env` (its streams replaced by temporary files).
Captured run_pexa(const std::vector<std::string>& args, const std::string& list, wordgames::Env env = {});
