// The changes made to one chart, in order, for undo and redo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "model/chart_edit.h"

namespace quillforge {

// A step change costs its value and the deque's share of a block: well under 64 bytes.
static_assert(sizeof(ChartEdit) <= 48);

class EditHistory {
 public:
  // Keeps a change just made; what could be redone is dropped.
  ChartEdit& Push(ChartEdit edit) {
    ++moves_;
    edits_.resize(position_);
    edits_.push_back(std::move(edit));
    ++position_;
    return edits_.back();
  }
  // The change to undo, the position already before it; nothing at the start.
  ChartEdit* StepBack() {
    if (position_ == 0) return nullptr;
    ++moves_;
    return &edits_[--position_];
  }
  // The change to redo, the position already after it; nothing at the end.
  ChartEdit* StepForward() {
    if (position_ == edits_.size()) return nullptr;
    ++moves_;
    return &edits_[position_++];
  }

  // The change before the position; nothing at the start.
  ChartEdit* Last() { return position_ == 0 ? nullptr : &edits_[position_ - 1]; }
  // Forgets the change before the position, when nothing is there to redo: it came to nothing.
  void DropLast() {
    if (position_ == 0 || position_ != edits_.size()) return;
    ++moves_;
    edits_.pop_back();
    --position_;
  }

  // Forgets every change.
  void Clear() {
    ++moves_;
    edits_.clear();
    position_ = 0;
  }
  // Counts every push, step and clear: while it stays the same, the last change pushed is still
  // the one before the position, with nothing undone or redone since.
  std::uint64_t moves() const { return moves_; }
  std::size_t size() const { return edits_.size(); }
  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < edits_.size(); }

 private:
  // A deque grows block by block, never to twice what it holds, and keeps references valid.
  std::deque<ChartEdit> edits_;
  std::size_t position_ = 0;
  std::uint64_t moves_ = 0;
};

}  // namespace quillforge
