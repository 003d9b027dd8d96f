// What the search remembers of the states it has been in: a state is the
// letters still free (their packed counts and the wild letters) and what
// is still asked of the words to come (a code: how many, or which
// lengths). Both tables take their memory from the run's allocator, each
// within a cap; a block that cannot be had, or that would pass the cap,
// only makes the search remember less, never changes what it finds.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wordgames::trumo {

// The run's allocator, as the memo tables take their blocks from it.
struct Memory {
  void* (*allocate)(std::size_t size);
  void (*release)(void* block);
};

// A state: K 64-bit words of packed counts and a tag that holds the wild
// letters and the code of what is still asked.
template <int K>
struct StateKey {
  uint64_t w[K];
  uint64_t tag;  // never 0: 0 marks an empty entry

  bool operator==(const StateKey& other) const {
    bool same = tag == other.tag;
    for (int k = 0; k < K; ++k) same &= w[k] == other.w[k];
    return same;
  }
  uint64_t hash() const {
    uint64_t h = tag * 0x9e3779b97f4a7c15u;
    for (int k = 0; k < K; ++k) h = (h ^ w[k]) * 0xbf58476d1ce4e5b9u;
    return h ^ (h >> 31);
  }
};

inline uint64_t state_tag(uint64_t code, int wilds) { return ((code << 8) | static_cast<uint64_t>(wilds)) + 1; }

// For each state looked into, the last place in the chain at which a set
// of words that uses exactly its letters can begin (-1: none). Buckets of
// four entries; the table doubles as it fills, up to its cap, and then a
// new state takes the place of the one in its bucket with the fewest
// letters, the cheapest to look into again.
template <int K>
class ReachTable {
 public:
  static constexpr std::size_t MOST_BYTES = std::size_t{16} << 20;

  explicit ReachTable(Memory memory) : memory_(memory) {}
  ReachTable(const ReachTable&) = delete;
  ReachTable& operator=(const ReachTable&) = delete;
  ~ReachTable() {
    if (buckets_ != nullptr) memory_.release(buckets_);
  }

  // The place remembered for the state, or nullptr.
  const int* find(const StateKey<K>& key) const {
    if (buckets_ == nullptr) return nullptr;
    Bucket& b = buckets_[key.hash() & mask_];
    for (Entry& e : b.entries)
      if (e.key == key) return &e.reach;
    return nullptr;
  }

  void store(const StateKey<K>& key, int rest, int reach) {
    if (!refused_ && (buckets_ == nullptr || (stored_ >= 3 * (mask_ + 1) && bytes_for(2 * (mask_ + 1)) <= MOST_BYTES)))
      grow();
    if (buckets_ == nullptr) return;
    Bucket& b = buckets_[key.hash() & mask_];
    Entry* victim = &b.entries[0];
    for (Entry& e : b.entries) {
      if (e.key.tag == 0) {
        victim = &e;
        ++stored_;
        break;
      }
      if (e.rest < victim->rest) victim = &e;
    }
    *victim = Entry{key, rest, reach};
  }

 private:
  struct Entry {
    StateKey<K> key;
    int rest;  // letters of the state
    int reach;
  };
  struct Bucket {
    Entry entries[4];
  };
  static std::size_t bytes_for(std::size_t buckets) { return buckets * sizeof(Bucket); }

  // Doubles the buckets (the first time: takes a few); each old bucket's
  // entries go to one of the two it splits into, so none is lost.
  void grow() {
    std::size_t count = buckets_ == nullptr ? 1024 : 2 * (mask_ + 1);
    auto* fresh = static_cast<Bucket*>(memory_.allocate(bytes_for(count)));
    if (fresh == nullptr) {
      refused_ = true;  // no more asking: the table stays as it is
      return;
    }
    std::memset(static_cast<void*>(fresh), 0, bytes_for(count));
    if (buckets_ != nullptr) {
      for (std::size_t i = 0; i <= mask_; ++i)
        for (const Entry& e : buckets_[i].entries) {
          if (e.key.tag == 0) continue;
          for (Entry& f : fresh[e.key.hash() & (count - 1)].entries)
            if (f.key.tag == 0) {
              f = e;
              break;
            }
        }
      memory_.release(buckets_);
    }
    buckets_ = fresh;
    mask_ = count - 1;
  }

  Memory memory_;
  Bucket* buckets_ = nullptr;
  std::size_t mask_ = 0;
  std::size_t stored_ = 0;
  bool refused_ = false;
};

// A step from a state: the word at `place` in the chain, and the state it
// leaves, a node of the graph (ENDS: none, the word ends the set; NO_NODE:
// one the graph had no room for, found again from its letters).
struct Step {
  int place;
  int node;
  int skip = -1;  // where the node's own steps from `place` on begin; -1 until it is known
};
constexpr int ENDS = -1;
constexpr int NO_NODE = -2;

// The sets of the states the search has been through, in a compact
// shared form: each node a state, with its steps in chain order, each step
// a word that some set of the state can begin with (with the rest of the
// set from that word on) and the node of what it leaves. Walking the graph
// from a node writes every set of its state, each step on the way leading
// to a set. Nodes and steps are never moved once given (the steps stand in
// blocks, the nodes are found by number), and the whole graph stays within
// its cap.
template <int K>
class SetGraph {
 public:
  static constexpr std::size_t MOST_BYTES = std::size_t{32} << 20;

  struct Node {
    StateKey<K> key;
    int rest;     // letters of the state
    int steps;    // steps, -1 until they are known
    int inner;    // of them, those whose words do not end a set: they come first
    Step* first;  // the first of them
  };

  explicit SetGraph(Memory memory) : memory_(memory) {}
  SetGraph(const SetGraph&) = delete;
  SetGraph& operator=(const SetGraph&) = delete;
  ~SetGraph() {
    if (nodes_ != nullptr) memory_.release(nodes_);
    if (index_ != nullptr) memory_.release(index_);
    while (blocks_ != nullptr) {
      StepBlock* next = blocks_->next;
      memory_.release(blocks_);
      blocks_ = next;
    }
  }

  Node& node(int id) { return nodes_[id]; }

  // The node of the state, added when it is not there yet; NO_NODE when
  // there is no room for it.
  int find_or_add(const StateKey<K>& key, int rest) {
    if (index_ != nullptr) {
      for (std::size_t i = key.hash() & index_mask_;; i = (i + 1) & index_mask_) {
        int id = index_[i] - 1;
        if (id < 0) break;
        if (nodes_[id].key == key) return id;
      }
    }
    if (count_ == capacity_ && !grow_nodes()) return NO_NODE;
    if (2 * (count_ + 1) > index_mask_ + 1 && !grow_index()) return NO_NODE;
    int id = static_cast<int>(count_++);
    nodes_[id] = Node{key, rest, -1, 0, nullptr};
    place_in_index(id);
    return id;
  }

  // Gives the node its steps, copied, the first `inner` of them to other
  // nodes; false when there is no room.
  bool set_steps(int id, const Step* steps, int count, int inner) {
    Step* at = nullptr;
    if (count > 0) {
      std::size_t n = static_cast<std::size_t>(count);
      if (blocks_ == nullptr || blocks_->used + n > blocks_->size) {
        std::size_t size = std::max<std::size_t>(n, STEPS_A_BLOCK);
        std::size_t bytes = sizeof(StepBlock) + size * sizeof(Step);
        if (!within_cap(bytes)) return false;
        auto* block = static_cast<StepBlock*>(allocate(bytes));
        if (block == nullptr) return false;
        bytes_ += bytes;
        *block = StepBlock{blocks_, size, 0};
        blocks_ = block;
      }
      Step* to = reinterpret_cast<Step*>(blocks_ + 1) + blocks_->used;
      std::copy(steps, steps + count, to);
      blocks_->used += n;
      at = to;
    }
    nodes_[id].first = at;
    nodes_[id].steps = count;
    nodes_[id].inner = inner;
    return true;
  }

 private:
  static constexpr std::size_t STEPS_A_BLOCK = 1 << 15;
  struct StepBlock {
    StepBlock* next;
    std::size_t size;
    std::size_t used;
  };

  bool within_cap(std::size_t more) const { return !refused_ && bytes_ + more <= MOST_BYTES; }

  // A block from the allocator; after one is refused, none is asked for.
  void* allocate(std::size_t bytes) {
    void* block = memory_.allocate(bytes);
    refused_ = block == nullptr;
    return block;
  }

  // A block for twice the nodes (the first time: a few), the old one's
  // copied into it.
  bool grow_nodes() {
    std::size_t capacity = capacity_ == 0 ? 1024 : 2 * capacity_;
    std::size_t bytes = capacity * sizeof(Node);
    if (!within_cap(bytes)) return false;
    auto* fresh = static_cast<Node*>(allocate(bytes));
    if (fresh == nullptr) return false;
    if (nodes_ != nullptr) {
      std::copy(nodes_, nodes_ + count_, fresh);
      memory_.release(nodes_);
      bytes_ -= capacity_ * sizeof(Node);
    }
    bytes_ += bytes;
    nodes_ = fresh;
    capacity_ = capacity;
    return true;
  }

  bool grow_index() {
    std::size_t size = index_ == nullptr ? 2048 : 2 * (index_mask_ + 1);
    std::size_t bytes = size * sizeof(int);
    if (!within_cap(bytes)) return false;
    auto* fresh = static_cast<int*>(allocate(bytes));
    if (fresh == nullptr) return false;
    std::fill(fresh, fresh + size, 0);
    if (index_ != nullptr) {
      memory_.release(index_);
      bytes_ -= (index_mask_ + 1) * sizeof(int);
    }
    bytes_ += bytes;
    index_ = fresh;
    index_mask_ = size - 1;
    for (std::size_t id = 0; id < count_; ++id) place_in_index(static_cast<int>(id));
    return true;
  }

  void place_in_index(int id) {
    std::size_t i = nodes_[id].key.hash() & index_mask_;
    while (index_[i] != 0) i = (i + 1) & index_mask_;
    index_[i] = id + 1;
  }

  Memory memory_;
  Node* nodes_ = nullptr;
  std::size_t count_ = 0;
  std::size_t capacity_ = 0;
  int* index_ = nullptr;  // node + 1 at each entry; 0: empty
  std::size_t index_mask_ = 0;
  StepBlock* blocks_ = nullptr;
  std::size_t bytes_ = 0;  // what the graph holds
  bool refused_ = false;
};

}  // namespace wordgames::trumo
