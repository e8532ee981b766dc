// A segment tree of maxima over a power of two of leaves.
#include "overview/max_tree.h"

#include <algorithm>

namespace quillforge {

MaxTree::MaxTree(std::size_t size) : size_(size) {
  while (leaves_ < size) leaves_ *= 2;
  nodes_.assign(2 * leaves_, 0.0);
}

void MaxTree::Set(std::size_t at, double value) {
  std::size_t node = leaves_ + at;
  nodes_[node] = value;
  for (node /= 2; node >= 1; node /= 2) {
    nodes_[node] = std::max(nodes_[2 * node], nodes_[2 * node + 1]);
  }
}

MaxTree::Most MaxTree::Largest(std::size_t first, std::size_t last) const {
  last = std::min(last, size_);
  Most most{0, first};
  if (first >= last) return most;
  // The largest value first, then the first leaf that holds it.
  double value = nodes_[leaves_ + first];
  for (std::size_t low = leaves_ + first, high = leaves_ + last; low < high; low /= 2, high /= 2) {
    if (low & 1) value = std::max(value, nodes_[low++]);
    if (high & 1) value = std::max(value, nodes_[--high]);
  }
  most.value = value;
  // Descend from the covering nodes, left to right, to the first leaf of that value.
  std::vector<std::size_t> right_nodes;
  std::vector<std::size_t> left_nodes;
  for (std::size_t low = leaves_ + first, high = leaves_ + last; low < high; low /= 2, high /= 2) {
    if (low & 1) left_nodes.push_back(low++);
    if (high & 1) right_nodes.push_back(--high);
  }
  left_nodes.insert(left_nodes.end(), right_nodes.rbegin(), right_nodes.rend());
  for (std::size_t node : left_nodes) {
    if (nodes_[node] != value) continue;
    while (node < leaves_) node = nodes_[2 * node] == value ? 2 * node : 2 * node + 1;
    most.at = node - leaves_;
    return most;
  }
  return most;
}

}  // namespace quillforge
