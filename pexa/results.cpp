/*
 * Puts found words out in list order or grouped by letter count. emit_word prints a word at once
 * if nothing held has to precede it, and otherwise copies it into the last block of its length's
 * chain. flush_sorted then walks the lengths in output order and empties each chain through
 * flush_length. It has to run after the last word, since lines still held at destruction are
 * released unprinted.
 */
#include "results.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace wordgames::pexa {

namespace {

constexpr size_t SECOND_BLOCK = 4 << 10;
constexpr size_t LARGEST_BLOCK = 64 << 10;

constexpr std::string_view SPLIT_ORDER = "Warning: memory ran out; the words are sorted by length in parts.\n";

}  // namespace

BlockChain& BlockChain::operator=(BlockChain&& other) noexcept {
  if (this != &other) {
    // The old blocks must go back through the old release_, so this comes before the members are
    // overwritten.
    clear();
    head_ = other.head_;
    tail_ = other.tail_;
    release_ = other.release_;
    other.head_ = other.tail_ = nullptr;
  }
  return *this;
}

void BlockChain::append(LineBlock* block) {
  if (tail_ == nullptr)
    head_ = block;
  else
    tail_->next = block;
  tail_ = block;
}

void BlockChain::drop_front() {
  LineBlock* block = head_;
  // The link lies inside the block, so it is read before the release.
  head_ = block->next;
  if (head_ == nullptr) tail_ = nullptr;
  release_(block);
}

Results::Results(const PexaSettings& settings, wordlist::LengthWindow window, const wordgames::Env& env,
                 wordgames::Writer& out)
    : settings_(settings), window_(window), env_(env), out_(out) {
  for (BlockChain& chain : held_) chain = BlockChain(env.release);
}

// A block for length n with room for `size` bytes at least, appended to
// its chain; nullptr when no memory can be had.
LineBlock* Results::new_block(int n, size_t size) {
  LineBlock* tail = held_[n].back();
  size_t room = size;
  // After a first block of 6 bytes, 2 * 6 is raised to 4096; later blocks double up to 65536. The
  // outer max keeps a longer line fitting.
  if (tail != nullptr) room = std::max(size, std::clamp(2 * tail->room, SECOND_BLOCK, LARGEST_BLOCK));
  void* memory = env_.allocate(sizeof(LineBlock) + room);
  if (memory == nullptr) return nullptr;
  LineBlock* block = static_cast<LineBlock*>(memory);
  *block = LineBlock{nullptr, 0, room};
  held_[n].append(block);
  return block;
}

void Results::emit_word(const char* text, size_t length, int n) {
  SortMode mode = settings_.sort_mode;
  if (mode == SortMode::list_order || (mode == SortMode::shortest_first && n == window_.min_len) ||
      (mode == SortMode::longest_first && n == window_.max_len)) {
    print_word(text, length);
    return;
  }
  size_t size = length + 1;
  LineBlock* block = held_[n].back();
  if (block == nullptr || block->room - block->used < size) {
    block = new_block(n, size);
    if (block == nullptr) {
      // Checked before the flush, which empties the chains.
      const bool held = std::any_of(std::begin(held_), std::end(held_),
                                    [](const BlockChain& chain) { return chain.front() != nullptr; });
      flush_sorted();
      if (held && !split_told_) {
        // Where the next part begins: after the words printed so far.
        out_.message({SPLIT_ORDER}, wordgames::WindowsStream::error);
        split_told_ = true;
      }
      // A flushed chain is empty, so this asks for the one line's room only.
      block = new_block(n, size);
      if (block == nullptr) wordgames::fail(out_, "Error: out of memory.\n");
    }
  }
  char* at = block->lines() + block->used;
  std::memcpy(at, text, length);
  at[length] = '\n';
  block->used += size;
}

void Results::flush_length(int n) {
  if (n < 0 || n >= LENGTH_LISTS) return;
  // The blocks are the local chain's: a write that ends the run leaves
  // none of them held twice.
  BlockChain chain = std::move(held_[n]);
  for (LineBlock* block; (block = chain.front()) != nullptr; chain.drop_front())
    out_.bytes(block->lines(), block->used);
}

void Results::flush_sorted() {
  if (settings_.sort_mode == SortMode::shortest_first) {
    // min_len is left out because emit_word printed those words at once: for 2-4, lengths 3 and 4
    // remain.
    for (int n = window_.min_len + 1; n <= window_.max_len && n < LENGTH_LISTS; ++n) flush_length(n);
  } else if (settings_.sort_mode == SortMode::longest_first) {
    // With max_len 100 this gives 99, the last list; with 4 it gives 3.
    int top = window_.max_len - 1 < LENGTH_LISTS - 1 ? window_.max_len - 1 : LENGTH_LISTS - 1;
    for (int n = top; n >= window_.min_len; --n) flush_length(n);
  }
}

}  // namespace wordgames::pexa
